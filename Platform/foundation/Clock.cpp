/*
 * Keeps the installed clock in an atomic pointer; while that is null, clock() answers with the
 * shared system clock.
 */
#include "Platform/foundation/Clock.h"

#include <atomic>

#include "Platform/foundation/SystemClock.h"

namespace fnd {

namespace {
std::atomic<Clock*> installedClock{nullptr};
}

Clock& clock() {
    Clock* c = installedClock.load(std::memory_order_acquire);
    return c ? *c : SystemClock::shared();
}

void setClock(Clock* c) {
    installedClock.store(c, std::memory_order_release);
}

}  // namespace fnd
