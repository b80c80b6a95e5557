// The selection line of GraphView: it follows the finger and reports the time under it.
#include <cmath>

#include "Classes/ui/GraphView.h"
#include "Classes/ui/GraphViewDelegate.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"

namespace {

// The finger is sampled, not followed event by event: the owner hears ten places a second at
// most.
constexpr double kSelectionInterval = 0.1;

}  // namespace

void GraphView::setClrVLine(std::optional<gfx::Color> color) {
    clrVLine_ = std::move(color);
    if (clrVLine_) lrVert_->setBackgroundColor(*clrVLine_);
}

// Position 0 stands for no selection: the line hides and the delegate hears time 0.
void GraphView::resetVLine() {
    vlX_ = 0;
    vlY_ = 0;
    updateVLine();
    selectedTime_ = 0;
    if (delegate_) delegate_->onSelectTime(*this, 0);
}

// Also marks the current position as handled, which is what timerAction compares against.
void GraphView::updateVLine() {
    vlXLast_ = vlX_;
    const double width = lrVert_->frame().width;
    const gfx::Rect& c = coords_.chart;
    // Centres the line on the finger at a whole point: at width 3 and vlX_ 100, 98.5 rounds to 99.
    lrVert_->setFrame(
        {std::round(vlX_ - std::trunc(width) * 0.5), std::trunc(c.y), width, std::trunc(c.height)});
    lrVert_->setHidden(vlX_ == 0);
}

// The mean of the touches in this view's coordinates, rounded: x of 10 and 21 give 16. No touches
// give {0, 0}, which keeps the division from meeting a zero count.
std::array<std::int32_t, 2> GraphView::middleOfTouches(
    const std::vector<ui::Touch>& touches) const {
    if (touches.empty()) return {0, 0};
    double x = 0, y = 0;
    for (const auto& t : touches) {
        const gfx::Point p = t.locationIn(*this);
        x += p.x;
        y += p.y;
    }
    const auto n = static_cast<double>(touches.size());
    return {static_cast<std::int32_t>(std::lround(x / n)),
            static_cast<std::int32_t>(std::lround(y / n))};
}

void GraphView::followTouches(const std::vector<ui::Touch>& touches) {
    if (!vLineVisible_) return;
    const auto middle = middleOfTouches(touches);
    vlX_ = middle[0];
    vlY_ = middle[1];
    // Just the position is stored here. One repeating timer serves the whole gesture, so further
    // moves change what the next tick reads without starting another.
    if (!timer_ || !timer_->isValid()) {
        timer_ = fnd::mainLoop().scheduleTimer(
            kSelectionInterval, true, [this](fnd::Timer& timer) { timerAction(timer); },
            lifetime_.token());
    }
}

void GraphView::endTouches(const std::vector<ui::Touch>& touches) {
    if (!vLineVisible_) return;
    const auto middle = middleOfTouches(touches);
    vlX_ = middle[0];
    vlY_ = middle[1];
    // A move that no tick has seen yet is reported now.
    if (auto timer = std::move(timer_)) {
        // The tick must run before invalidate(), because timerAction ignores an invalid timer.
        // timer_ was emptied by the move, so the next touch starts a new one.
        timerAction(*timer);
        timer->invalidate();
    }
}

void GraphView::touchesBegan(const std::vector<ui::Touch>& touches) {
    followTouches(touches);
}

void GraphView::touchesMoved(const std::vector<ui::Touch>& touches) {
    followTouches(touches);
}

void GraphView::touchesEnded(const std::vector<ui::Touch>& touches) {
    endTouches(touches);
}

void GraphView::touchesCancelled(const std::vector<ui::Touch>& touches) {
    endTouches(touches);
}

void GraphView::timerAction(fnd::Timer& timer) {
    // A finger at rest, or moving straight up or down, leaves x unchanged and causes no report.
    if (!timer.isValid() || vlX_ == vlXLast_) return;
    updateVLine();
    selectedTime_ = xToTime(vlX_);
    if (delegate_) delegate_->onSelectTime(*this, selectedTime_);
}
