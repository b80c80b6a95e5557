#include "Classes/ui/NavBarTitleView.h"

#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"

NavBarTitleView::NavBarTitleView(const gfx::Rect& frame, std::shared_ptr<ui::Button> backButton,
                                 std::shared_ptr<ui::Button> nameButton,
                                 std::shared_ptr<ui::View> rightView)
    : View(frame),
      backButton_(std::move(backButton)),
      nameButton_(std::move(nameButton)),
      rightView_(std::move(rightView)) {
    if (backButton_) addSubview(backButton_);
    if (nameButton_) {
        addSubview(nameButton_);
        nameButton_->setAutoresizingMask(ui::FlexibleWidth);
    }
    if (rightView_) {
        addSubview(rightView_);
        rightView_->setAutoresizingMask(nameButton_ ? ui::FlexibleLeftMargin : ui::FlexibleWidth);
    }
    setAutoresizingMask(ui::FlexibleWidth);
}
