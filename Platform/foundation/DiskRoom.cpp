#include "Platform/foundation/DiskRoom.h"

#include <cerrno>
#include <memory>
#include <mutex>

#include <unistd.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/RunLoop.h"

namespace fnd {

namespace {

std::mutex& standInMutex() {
    static std::mutex mutex;
    return mutex;
}

DiskRoom::StandIn& standIn() {
    static DiskRoom::StandIn allow;
    return allow;
}

}  // namespace

bool DiskRoom::allows(std::size_t bytes) {
    const std::lock_guard lock(standInMutex());
    return !standIn() || standIn()(bytes);
}

bool DiskRoom::write(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        if (!allows(bytes.size())) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // The system says a write that lacks room by writing less first, then ENOSPC.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool DiskRoom::isNoRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

void DiskRoom::reportFull(const std::filesystem::path& file) {
    // Those who show it live on the main thread; a worker's write is told there.
    if (!mainLoop().isCurrent()) {
        mainLoop().post([file] { reportFull(file); });
        return;
    }
    logMessage("No room left on the disk for '" + file.string() + "'");
    NotificationCenter::defaultCenter().post(kFullNotification, nullptr, {{"file", file.string()}});
}

void DiskRoom::setStandIn(StandIn allow) {
    const std::lock_guard lock(standInMutex());
    standIn() = std::move(allow);
}

DiskRoom::Limit::Limit(std::uint64_t bytes) {
    setStandIn([left = bytes](std::size_t wanted) mutable {
        if (wanted > left) return false;
        left -= wanted;
        return true;
    });
}

DiskRoom::Limit::~Limit() {
    setStandIn(nullptr);
}

}  // namespace fnd
