#include "Platform/ui/KeyboardPanel.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

constexpr double kLeastButtonWidth = 150;
constexpr double kButtonHeight = 36;
constexpr double kSideMargin = 8;

}  // namespace

gfx::Rect KeyboardPanel::frame(const Window& window) {
    if (!window.isKeyboardVisible()) return {};
    const gfx::Rect b = window.bounds();
    const double h = Device::keyboardHeight();
    return {b.x, b.maxY() - h, b.width, h};
}

gfx::Rect KeyboardPanel::hintFrame(const Window& window) {
    const gfx::Rect f = frame(window);
    if (f.isEmpty()) return {};
    // The hint runs from 44 to 4 above the middle and the button starts 6 below it, which leaves
    // 10 between them.
    return {f.x + kSideMargin, f.midY() - 44, f.width - 2 * kSideMargin, 40};
}

gfx::Rect KeyboardPanel::hideButtonFrame(const Window& window) {
    const gfx::Rect f = frame(window);
    if (f.isEmpty()) return {};
    // Measured in the same style that draw() uses, so the button's width suits the title as drawn.
    const double title = measureText(hideTitle(), hideTitleStyle(), 0).width;
    // A title 100 wide needs 124 and is raised to 150; one 200 wide gets 224. In a panel 320 wide
    // the button stops at 304.
    const double width =
        std::clamp(title + 2 * kTitlePadding, kLeastButtonWidth, f.width - 2 * kSideMargin);
    return {f.midX() - width / 2, f.midY() + 6, width, kButtonHeight};
}

std::string KeyboardPanel::hint() {
    return fnd::localized("kbdPanelHint");
}

std::string KeyboardPanel::hideTitle() {
    return fnd::localized("kbdPanelHide");
}

TextStyle KeyboardPanel::hintStyle() {
    TextStyle hint;
    hint.font = gfx::Font::system(14);
    hint.color = gfx::Color::grey(0.2);
    hint.alignment = gfx::TextAlignment::Center;
    hint.lines = 2;
    hint.lineBreak = gfx::LineBreakMode::WordWrap;
    return hint;
}

TextStyle KeyboardPanel::hideTitleStyle() {
    TextStyle title;
    title.font = gfx::Font::system(15);
    title.alignment = gfx::TextAlignment::Center;
    return title;
}

void KeyboardPanel::draw(gfx::Canvas& canvas, const Window& window) {
    const gfx::Rect f = frame(window);
    if (f.isEmpty()) return;
    canvas.setFillColor(gfx::Color::rgb(0.82, 0.83, 0.85));
    canvas.fillRect(f);
    drawText(canvas, hint(), hintFrame(window), hintStyle());
    const gfx::Rect button = hideButtonFrame(window);
    canvas.setFillColor(gfx::Color::white());
    canvas.setStrokeColor(gfx::Color::grey(0.6));
    canvas.setLineWidth(1);
    canvas.beginPath();
    // The outline is centred on its path, so insetting by half its width of 1 keeps the whole
    // stroke inside the button's frame.
    canvas.addRoundedRect(button.insetBy(0.5, 0.5), 6);
    canvas.fillAndStrokePath();
    drawText(canvas, hideTitle(), button, hideTitleStyle());
}

}  // namespace ui
