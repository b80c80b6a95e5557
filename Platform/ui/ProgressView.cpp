/*
 * Draws a rounded track and, over it, a tinted bar whose width is the progress times the track's
 * width.
 */
#include "Platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"

namespace ui {

ProgressView::ProgressView() : ProgressView(gfx::Rect{0, 0, 150, 2}) {}

ProgressView::ProgressView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void ProgressView::setProgress(double progress) {
    // NaN is caught first because clamp() would let it through.
    const double held = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    if (held == progress_) return;
    progress_ = held;
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const gfx::Color& c) {
    tint_ = c;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const gfx::Color& c) {
    track_ = c;
    setNeedsDisplay();
}

void ProgressView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    // Half the height rounds the ends fully, up to a radius of 2: a bar 2 high gets 1, one 10 high
    // gets 2.
    const double radius = std::min(rect.height / 2, 2.0);
    canvas.setFillColor(track_);
    canvas.beginPath();
    canvas.addRoundedRect(rect, radius);
    canvas.fillPath();
    if (progress_ <= 0) return;
    canvas.setFillColor(tint_);
    canvas.beginPath();
    canvas.addRoundedRect({rect.x, rect.y, rect.width * progress_, rect.height}, radius);
    canvas.fillPath();
}

// Rounds to a whole percentage: 0.256 gives "26%".
std::string ProgressView::describe() const {
    return std::to_string(static_cast<int>(std::lround(progress_ * 100))) + "%";
}

}  // namespace ui
