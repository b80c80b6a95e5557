/*
 * Builds a bar's two buttons and its title once, in the constructor, and works out their frames
 * anew from the bar's bounds on each layout pass. The three sit in the lowest 44 points, so the
 * height the bar has beyond that stays free above them for the status bar.
 */
#include "Platform/ui/StandInBar.h"

#include <algorithm>

#include "Platform/graphics/TextMeasurer.h"

#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"

namespace ui {
namespace {

constexpr double kBarHeight = 44;
constexpr double kButtonWidth = 80;
// Room beside a title that is wider than the usual button.
constexpr double kTitlePadding = 12;

std::shared_ptr<Button> barButton(const std::string& title, const std::string& name) {
    auto button = std::make_shared<Button>();
    button->setIdentifier(name);
    button->setTitle(title, StateNormal);
    button->setTitleColor(gfx::Color::rgb(0, 0.4, 0.85), StateNormal);
    button->setTitleColor(gfx::Color::grey(0.6), StateDisabled);
    button->titleLabel().setFont(gfx::Font::system(17));
    // With an empty title the button is still made, only hidden, so leftButton() and rightButton()
    // have an object to return.
    button->setHidden(title.empty());
    return button;
}

}  // namespace

StandInBar::StandInBar(const std::string& left, const std::string& leftName,
                       const std::string& right, const std::string& rightName)
    : left_(barButton(left, leftName)),
      right_(barButton(right, rightName)),
      title_(std::make_shared<Label>()) {
    setBackgroundColor(gfx::Color::grey(0.97));
    setAutoresizingMask(FlexibleWidth);
    title_->setFont(gfx::Font::boldSystem(17));
    title_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(left_);
    addSubview(title_);
    addSubview(right_);
}

double StandInBar::height() {
    return Device::profile().statusBarHeight() + kBarHeight;
}

// A button is as wide as its title needs ("Abbrechen" takes more than "Cancel"); the bar's
// title keeps the middle, as wide on both sides.
void StandInBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double top = b.height - kBarHeight;
    const auto width = [](const Button& button) {
        // A hidden button counts with the usual width.
        if (button.isHidden()) return kButtonWidth;
        const auto& label = button.titleLabel();
        return std::max(
            kButtonWidth,
            gfx::textMeasurer().width(button.currentTitle(), label.font()) + 2 * kTitlePadding);
    };
    // The wider button sets the room kept on both sides, up to a third of the bar. On a 320 wide
    // bar with titles 50 and 90 wide, the buttons want 80 and 114; side is 106.7, so they get 80
    // and 106.7, and the title 90.7 in the middle.
    const double side = std::min(std::max(width(*left_), width(*right_)), b.width / 3);
    left_->setFrame({4, top, std::min(width(*left_), side), kBarHeight});
    const double rightWidth = std::min(width(*right_), side);
    right_->setFrame({b.width - rightWidth - 4, top, rightWidth, kBarHeight});
    title_->setFrame({side + 8, top, b.width - 2 * side - 16, kBarHeight});
}

}  // namespace ui
