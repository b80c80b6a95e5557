/*
 * Takes turns between draining the loop on the calling thread and sleeping for a millisecond,
 * which lets other threads post more work.
 */
#include "tests/support/WaitFor.h"

#include <chrono>
#include <thread>

#include "Platform/foundation/ManualRunLoop.h"

namespace kvtest {

bool waitFor(fnd::ManualRunLoop& loop, const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        loop.runUntilIdle();
        // Tested before the deadline, so even a wait of 0 seconds runs the loop and tests once.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace kvtest
