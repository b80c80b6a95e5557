/*
 * Plays one finger as a run of touch calls on a single view. down() hit-tests the window and
 * remembers the view found; move(), up() and cancel() all pass through send(), which calls that
 * same view wherever the point has gone since. down_ gates these phases, and one Touch record is
 * carried from phase to phase.
 */
#include "Platform/ui/Finger.h"

#include <vector>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

// What a phase may close (a screen popped by a button) stays alive until the phase is over.
std::vector<std::shared_ptr<View>> keepWithSuperviews(View* view) {
    std::vector<std::shared_ptr<View>> kept;
    // The walk ends at the view without a superview, so a hit on the window itself keeps nothing.
    for (View* v = view; v && v->superview(); v = v->superview())
        kept.push_back(v->sharedFromSuperview());
    return kept;
}

}  // namespace

View* Finger::view() const {
    if (!down_) return nullptr;
    if (onWindow_) return window_;
    return view_.lock().get();
}

bool Finger::down(Window& window, gfx::Point p) {
    if (down_) cancel();
    window.layoutIfNeeded();
    View* hit = window.hitTest(p);
    if (!hit) return false;
    window_ = &window;
    onWindow_ = hit == &window;
    view_ = onWindow_ ? std::weak_ptr<View>() : hit->sharedFromSuperview();
    // Set before touchesBegan runs, so a handler that lifts or cancels the finger finds it down.
    down_ = true;
    const fnd::AbsTime now = fnd::mainLoop().now();
    touch_ = Touch{p, p, p, TouchPhase::Began, now, now, 1};
    const auto kept = keepWithSuperviews(hit);
    hit->touchesBegan({touch_});
    return true;
}

bool Finger::move(gfx::Point p) {
    return send(Phase::Moved, p);
}

bool Finger::up(gfx::Point p) {
    return send(Phase::Ended, p);
}

bool Finger::cancel() {
    return send(Phase::Cancelled, touch_.windowLocation);
}

bool Finger::send(Phase phase, gfx::Point p) {
    if (!down_) return false;
    View* target = onWindow_ ? window_ : view_.lock().get();
    // Cleared before the view hears the end, so a handler that calls cancel() or down() does not
    // end the same touch twice.
    if (phase != Phase::Moved) down_ = false;
    if (!target) return false;
    const auto kept = keepWithSuperviews(target);
    // The old location is saved before it is overwritten: down at (10, 10), then a move to (10,
    // 30), gives previous (10, 10).
    touch_.previousWindowLocation = touch_.windowLocation;
    touch_.windowLocation = p;
    touch_.timestamp = fnd::mainLoop().now();
    switch (phase) {
        case Phase::Moved:
            touch_.phase = TouchPhase::Moved;
            target->touchesMoved({touch_});
            break;
        case Phase::Ended:
            touch_.phase = TouchPhase::Ended;
            target->touchesEnded({touch_});
            break;
        case Phase::Cancelled:
            touch_.phase = TouchPhase::Cancelled;
            target->touchesCancelled({touch_});
            break;
    }
    return true;
}

}  // namespace ui
