/*
 * Answers from a process-wide atomic override when one is set, otherwise by walking the system's
 * interface list anew on each call.
 */
#include "Platform/net/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace net {
namespace {

// -1 asks the system; 0 and 1 are a test's answer.
std::atomic<int> overridden{-1};

bool systemReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
        // An interface may be listed without an address; reading its family would dereference
        // null.
        if (i->ifa_addr == nullptr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        // A loopback entry that is up and running still gives false; the first match ends the
        // loop.
        found = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

bool NetworkStatus::isReachable() {
    const int fixed = overridden.load();
    return fixed >= 0 ? fixed == 1 : systemReachable();
}

void NetworkStatus::setOverride(std::optional<bool> reachable) {
    overridden.store(reachable ? (*reachable ? 1 : 0) : -1);
}

}  // namespace net
