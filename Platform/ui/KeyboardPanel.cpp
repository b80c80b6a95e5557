#include "Platform/ui/KeyboardPanel.h"

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

constexpr const char* kHint = "Keyboard: type on your own keyboard";
constexpr const char* kHide = "Hide keyboard";
constexpr double kButtonWidth = 150;
constexpr double kButtonHeight = 36;

}  // namespace

gfx::Rect KeyboardPanel::frame(const Window& window) {
    if (!window.isKeyboardVisible()) return {};
    const gfx::Rect b = window.bounds();
    const double h = Device::keyboardHeight();
    return {b.x, b.maxY() - h, b.width, h};
}

gfx::Rect KeyboardPanel::hideButtonFrame(const Window& window) {
    const gfx::Rect f = frame(window);
    if (f.isEmpty()) return {};
    return {f.midX() - kButtonWidth / 2, f.midY() + 6, kButtonWidth, kButtonHeight};
}

void KeyboardPanel::draw(gfx::Canvas& canvas, const Window& window) {
    const gfx::Rect f = frame(window);
    if (f.isEmpty()) return;
    canvas.setFillColor(gfx::Color::rgb(0.82, 0.83, 0.85));
    canvas.fillRect(f);
    TextStyle hint;
    hint.font = gfx::Font::system(14);
    hint.color = gfx::Color::grey(0.2);
    hint.alignment = gfx::TextAlignment::Center;
    drawText(canvas, kHint, {f.x + 8, f.midY() - 30, f.width - 16, 24}, hint);
    const gfx::Rect button = hideButtonFrame(window);
    canvas.setFillColor(gfx::Color::white());
    canvas.setStrokeColor(gfx::Color::grey(0.6));
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.addRoundedRect(button.insetBy(0.5, 0.5), 6);
    canvas.fillAndStrokePath();
    TextStyle title = hint;
    title.font = gfx::Font::system(15);
    title.color = gfx::Color::black();
    drawText(canvas, kHide, button, title);
}

}  // namespace ui
