#include "Classes/shell/KVPlaceholderTopMenu.h"

#include "Platform/ui/ScrollView.h"
#include "Platform/ui/View.h"

KVPlaceholderTopMenu::KVPlaceholderTopMenu(std::function<void()> didClose)
    : view_(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, kHeight})),
      scrl_(std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 320, kHeight})),
      didClose_(std::move(didClose)) {
    view_->addSubview(scrl_);
}

void KVPlaceholderTopMenu::close(int result) {
    result_ = result;
    if (didClose_) didClose_();
}
