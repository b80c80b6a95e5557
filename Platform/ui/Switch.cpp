/*
 * Holds an on/off value that a tap flips, and draws it as a rounded track with a knob at one end.
 */
#include "Platform/ui/Switch.h"

#include <algorithm>

#include "Platform/graphics/Canvas.h"

namespace ui {

// The platform's switch has one size whatever frame it is given.
Switch::Switch() : Control(gfx::Rect{0, 0, 51, 31}) {}

Switch::Switch(const gfx::Rect& frame) : Control(gfx::Rect{frame.x, frame.y, 51, 31}) {}

void Switch::touchUpInside(gfx::Point) {
    // Flipped before the events go out, so a handler that reads isOn() gets the new value.
    on_ = !on_;
    sendActions(ValueChanged);
    sendActions(TouchUpInside);
}

void Switch::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    double r = rect.height / 2;
    canvas.setFillColor(on_ ? onTint_ : gfx::Color::grey(0.9));
    canvas.beginPath();
    canvas.addRoundedRect(rect, r);
    canvas.fillPath();
    // Two points stay free around the knob: in 51 by 31 it is 27 wide, at x 2 when off and 22 when
    // on.
    double knob = rect.height - 4;
    double x = on_ ? rect.maxX() - knob - 2 : rect.x + 2;
    canvas.setFillColor(isEnabled() ? gfx::Color::white() : gfx::Color::grey(0.95));
    canvas.fillEllipse({x, rect.y + 2, knob, knob});
}

}  // namespace ui
