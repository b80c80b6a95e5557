/*
 * Shows a panel of six buttons and reports which one was tapped. The constructor makes the views
 * and one button for each entry, viewDidLayout places them in a grid, and a tap runs close(),
 * which notes the entry's result and calls the owner's callback.
 */
#include "Classes/shell/KVPlaceholderTopMenu.h"

#include <cmath>
#include <string>
#include <utility>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/View.h"

KVPlaceholderTopMenu::KVPlaceholderTopMenu(std::function<void()> didClose)
    : view_(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, kHeight})),
      scrl_(std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 320, kHeight})),
      didClose_(std::move(didClose)) {
    view_->setBackgroundColor(gfx::Color::grey(0.94));
    view_->addSubview(scrl_);
    // The order here is the order on screen: the first three fill the upper row, the others the
    // lower.
    const std::pair<int, const char*> entries[] = {
        {Home, "hmHome"},   {FileMenu, "TopMenuFiles"},  {Help, "Help"},
        {Timers, "Timers"}, {HrMonitor, "optHRMonitor"}, {Nothing, "Close"}};
    for (const auto& [result, title] : entries) {
        auto button = std::make_shared<ui::Button>();
        button->setIdentifier("btnTopMenu" + std::to_string(result));
        button->setTitle(fnd::localized(title), ui::StateNormal);
        button->setTitleColor(gfx::Color::rgb(0, 0.48, 1), ui::StateNormal);
        button->setTitleColor(gfx::Color::grey(0.6), ui::StateHighlighted);
        button->setBackgroundColor(gfx::Color::white());
        button->layer().cornerRadius = 8;
        button->titleLabel().setAdjustsFontSizeToFitWidth(true);
        // The result is copied into the handler, as the loop's variable is gone by the time of a
        // tap.
        button->addTarget(this, ui::TouchUpInside,
                          [this, result = result](ui::Control&) { close(result); });
        scrl_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    viewDidLayout();
}

void KVPlaceholderTopMenu::viewDidLayout() {
    constexpr int kColumns = 3;
    constexpr double kGap = 8;
    const gfx::Rect b = scrl_->bounds();
    // A width of 320 gives (320 - 32) / 3 = 96 for each button, with left edges at 8, 112 and 216.
    const double w = std::floor((b.width - kGap * (kColumns + 1)) / kColumns);
    const double h = std::floor((b.height - kGap * 3) / 2);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const double col = static_cast<double>(i % kColumns);
        const double row = static_cast<double>(i / kColumns);
        buttons_[i]->setFrame({kGap + col * (w + kGap), kGap + row * (h + kGap), w, h});
    }
}

void KVPlaceholderTopMenu::close(int result) {
    // Set before the callback, so that the owner can already read the choice while it runs.
    result_ = result;
    if (didClose_) didClose_();
}
