/*
 * Steps a manual clock from one due time to the next, draining posted work before each step so
 * that work added by a handler still gets its turn.
 */
#include "Platform/foundation/ManualRunLoop.h"

#include <algorithm>

#include "Platform/foundation/ManualClock.h"

namespace fnd {

ManualRunLoop::ManualRunLoop(ManualClock& clock) : RunLoop(clock), manualClock_(clock) {}

void ManualRunLoop::advance(double seconds) {
    const AbsTime target = manualClock_.now() + std::max(seconds, 0.0);
    for (;;) {
        runPosted();
        const auto due = nextDue();
        if (!due || *due > target) break;
        // Overdue work runs at the present time; the clock is not turned back to its due time.
        manualClock_.set(std::max(manualClock_.now(), *due));
        runNextDue(*due);
    }
    manualClock_.set(target);
    runUntilIdle();
}

void ManualRunLoop::runUntilIdle() {
    for (;;) {
        const bool ranPosted = runPosted();
        if (runNextDue(manualClock_.now()) || ranPosted) continue;
        idle();
        const auto due = nextDue();
        if (!hasPosted() && (!due || *due > manualClock_.now())) break;
    }
}

}  // namespace fnd
