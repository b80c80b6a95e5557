/*
 * Spreads the subviews evenly along a bar and paints a vertical gradient behind them. Layout keeps
 * each item's size and changes its origin.
 */
#include "Platform/ui/Toolbar.h"

#include "Platform/graphics/Canvas.h"

namespace ui {

Toolbar::Toolbar() : View(gfx::Rect{0, 0, 320, 44}) {}

Toolbar::Toolbar(const gfx::Rect& frame) : View(frame) {}

void Toolbar::layoutSubviews() {
    const auto& items = subviews();
    // Avoids dividing by zero below.
    if (items.empty()) return;
    gfx::Rect b = bounds();
    double share = b.width / items.size();
    for (size_t i = 0; i < items.size(); ++i) {
        gfx::Rect f = items[i]->frame();
        // With four items in a width of 320 each share is 80, so a second item 30 wide starts at
        // 80 + 25 = 105.
        items[i]->setFrame({b.x + share * i + (share - f.width) / 2,
                            b.y + (b.height - f.height) / 2, f.width, f.height});
    }
}

void Toolbar::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    canvas.drawLinearGradient({0, rect.y}, {0, rect.maxY()},
                              {{0, gfx::Color::grey(0.35)}, {1, gfx::Color::grey(0.15)}});
}

}  // namespace ui
