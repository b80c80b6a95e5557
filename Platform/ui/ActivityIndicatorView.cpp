/*
 * Keeps a spinner's visibility in step with its animating flag and draws it as a ring of twelve
 * fading spokes. The style given at construction picks the size and the first colour.
 */
#include "Platform/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView() : ActivityIndicatorView(Style::White) {}

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : View(style == Style::WhiteLarge ? gfx::Rect{0, 0, 37, 37} : gfx::Rect{0, 0, 20, 20}),
      style_(style),
      color_(style == Style::Gray ? gfx::Color::grey(0.5) : gfx::Color::white()) {
    // Nothing is animating yet, so it starts hidden, in line with hidesWhenStopped_ being true at
    // first.
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // Turning this on hides an idle spinner at once; turning it off leaves the hidden state as it
    // is.
    if (on && !animating_) setHidden(true);
}

void ActivityIndicatorView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    double r = std::min(rect.width, rect.height) / 2;
    canvas.setLineWidth(std::max(2.0, r / 5));
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Opacity climbs from a quarter of the colour's alpha at spoke 0 to all of it at spoke 11.
        // Spokes stand 30 degrees apart, from half the radius outwards; a 20-point box gives
        // radius 10 and line width 2.
        canvas.setStrokeColor(color_.withAlpha(color_.alpha * (0.25 + 0.75 * i / 11)));
        canvas.beginPath();
        canvas.moveTo({rect.midX() + std::cos(a) * r * 0.5, rect.midY() + std::sin(a) * r * 0.5});
        canvas.lineTo({rect.midX() + std::cos(a) * r, rect.midY() + std::sin(a) * r});
        canvas.strokePath();
    }
}

}  // namespace ui
