#include "Platform/ui/StandInBar.h"

#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"

namespace ui {
namespace {

constexpr double kBarHeight = 44;
constexpr double kButtonWidth = 80;

std::shared_ptr<Button> barButton(const std::string& title, const std::string& name) {
    auto button = std::make_shared<Button>();
    button->setIdentifier(name);
    button->setTitle(title, StateNormal);
    button->setTitleColor(gfx::Color::rgb(0, 0.48, 1), StateNormal);
    button->setTitleColor(gfx::Color::grey(0.6), StateDisabled);
    button->titleLabel().setFont(gfx::Font::system(17));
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

void StandInBar::layoutSubviews() {
    const gfx::Rect b = bounds();
    const double top = b.height - kBarHeight;
    left_->setFrame({4, top, kButtonWidth, kBarHeight});
    right_->setFrame({b.width - kButtonWidth - 4, top, kButtonWidth, kBarHeight});
    title_->setFrame({kButtonWidth + 8, top, b.width - 2 * kButtonWidth - 16, kBarHeight});
}

}  // namespace ui
