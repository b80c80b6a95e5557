#include "Platform/foundation/Timer.h"

#include "Platform/foundation/Lifetime.h"

namespace fnd {

Timer::Timer(double interval, bool repeats, AbsTime fireDate, Callback fn,
             std::weak_ptr<void> owner)
    : interval_(interval),
      repeats_(repeats),
      fireDate_(fireDate),
      fn_(std::move(fn)),
      owner_(std::move(owner)) {}

void Timer::invalidate() {
    valid_ = false;
    // A callback that invalidates its own timer is still running: fire() releases it after.
    if (!firing_) fn_ = nullptr;
}

bool Timer::isValid() const {
    return valid_ && !ownerGone(owner_);
}

void Timer::fire() {
    if (!isValid()) {
        invalidate();
        return;
    }
    if (firing_) return;
    firing_ = true;
    if (fn_) fn_(*this);
    firing_ = false;
    if (!repeats_) valid_ = false;
    if (!valid_) fn_ = nullptr;
}

}  // namespace fnd
