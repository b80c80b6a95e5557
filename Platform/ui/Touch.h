#pragma once

#include "Platform/foundation/Time.h"
#include "Platform/graphics/Point.h"

namespace ui {

class View;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger, located in window coordinates. It keeps where it landed and where it was at the
// last phase, so that a view can tell a tap from a drag and follow a drag step by step.
struct Touch {
    gfx::Point windowLocation;
    gfx::Point previousWindowLocation;
    gfx::Point startWindowLocation;
    TouchPhase phase = TouchPhase::Began;
    // The main run loop's time of this phase and of the landing.
    fnd::AbsTime timestamp = 0;
    fnd::AbsTime startTimestamp = 0;
    int tapCount = 1;

    gfx::Point locationIn(const View& view) const;
    gfx::Point previousLocationIn(const View& view) const;
    // How far the finger is from where it landed (points).
    double distanceMoved() const;
};

// A finger that moves this far from where it landed drags rather than taps.
inline constexpr double kTouchSlop = 10;

}  // namespace ui
