#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/KVScreen.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace ui

// The enlarged picture of a built-in exercise ("ex<id>_<n>x.jpg" of the resources) under a bar
// with its title and a close button; presented over the details page. A missing picture leaves
// the image view empty.
class ExPicController : public KVScreen {
  public:
    ExPicController(const KVScreenContext& context, std::int32_t exIdn, std::int32_t picNum,
                    std::string name);

    // The resource name of the enlarged picture.
    static std::string pictureName(std::int32_t exIdn, std::int32_t picNum);

    bool shouldAutorotate() const override { return true; }
    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    void closeAction();
    ui::ImageView* imageView() const { return imv.get(); }
    ui::Label* titleLabel() const { return bbiName.get(); }
    ui::Button* closeButton() const { return bbiClose.get(); }

  private:
    void schemeDidChange();

    std::int32_t exIdn_, picNum_;
    std::string name_;
    double origY_ = 0, origH_ = 0;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::View> tbrTop;
    std::shared_ptr<ui::Button> bbiClose;
    std::shared_ptr<ui::Label> bbiName;
    std::shared_ptr<ui::ImageView> imv;
};
