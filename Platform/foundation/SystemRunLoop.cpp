#include "Platform/foundation/SystemRunLoop.h"

#include <algorithm>
#include <chrono>

#include "Platform/foundation/SystemClock.h"

namespace fnd {

namespace {
// Longest single sleep, so that a changed wall clock is noticed in bounded time. Each wake
// costs an idle program a little, so it is not shorter.
constexpr double kMaximumWait = 10.0;
}  // namespace

SystemRunLoop::SystemRunLoop() : RunLoop(SystemClock::shared()) {}

SystemRunLoop& SystemRunLoop::shared() {
    static SystemRunLoop loop;
    return loop;
}

void SystemRunLoop::run() {
    adoptCurrentThread();
    for (;;) {
        {
            // A stop that came before run() ends this run, and only this one.
            std::lock_guard lock(wakeMutex_);
            if (stopped_) {
                stopped_ = false;
                return;
            }
        }
        runPosted();
        while (runNextDue(now())) {
            // Work that a timer posts runs before the next timer.
            if (hasPosted()) break;
        }
        if (hasPosted()) continue;
        idle();
        if (hasPosted()) continue;
        double wait = kMaximumWait;
        if (const auto due = nextDue()) wait = std::clamp(*due - now(), 0.0, kMaximumWait);
        std::unique_lock lock(wakeMutex_);
        wakeup_.wait_for(lock, std::chrono::duration<double>(wait),
                         [this] { return woken_ || stopped_; });
        woken_ = false;
    }
}

void SystemRunLoop::stop() {
    {
        std::lock_guard lock(wakeMutex_);
        stopped_ = true;
    }
    wakeup_.notify_all();
}

void SystemRunLoop::wake() {
    {
        std::lock_guard lock(wakeMutex_);
        woken_ = true;
    }
    wakeup_.notify_all();
}

}  // namespace fnd
