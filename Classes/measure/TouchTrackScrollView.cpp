/*
 * Stores the first touch in the view's own coordinates, hands the touches to the base class, then
 * queues the owner's callback.
 */
#include "Classes/measure/TouchTrackScrollView.h"

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Window.h"

namespace {

constexpr double kTouchTrackDelay = 0.01;

}  // namespace

void TouchTrackScrollView::touchesBegan(const std::vector<ui::Touch>& touches) {
    if (!touches.empty()) {
        const gfx::Point local = convertPointFrom(touches.front().windowLocation, window());
        touchX_ = local.x;
        touchY_ = local.y;
    }
    ui::ScrollView::touchesBegan(touches);
    fnd::mainLoop().performAfter(
        kTouchTrackDelay,
        [this] {
            // touched_ is looked up when the timer fires, so a delegate set in the meantime is the
            // one called.
            if (touched_) touched_(*this);
        },
        lifetime_.token());
}
