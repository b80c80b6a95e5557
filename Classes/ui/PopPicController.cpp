/*
 * Shows a single picture in a popover. The constructor sizes an image view to the picture,
 * loadView sets it in a clear root view, and popupInView hands the controller to its own popover
 * member.
 */
#include "Classes/ui/PopPicController.h"

#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/View.h"

PopPicController::PopPicController(std::shared_ptr<gfx::Image> image) {
    // The size is read before the image is moved from below; a null image gives an empty frame.
    const gfx::Size size = image ? image->size() : gfx::Size{};
    imv_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, size.width, size.height});
    imv_->setImage(std::move(image));
    imv_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imv_->setAutoresizingMask(ui::FlexibleWidth);
}

void PopPicController::loadView() {
    const gfx::Rect f = imv_->frame();
    // A 200 by 100 picture gives a root of 202 by 102.
    auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, f.width + 2, f.height + 2});
    root->setBackgroundColor(gfx::Color::clear());
    root->setOpaque(false);
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(imv_);
    setView(root);
}

unsigned PopPicController::supportedInterfaceOrientations() const {
    return ui::MaskPortrait | ui::MaskPortraitUpsideDown;
}

void PopPicController::popupInView(std::shared_ptr<PopPicController> pic, ui::View& view,
                                   const ui::View& anchor) {
    // The anchor's frame is in its superview's coordinates, so it is converted to those of the
    // view; without a superview it is taken as it stands.
    const gfx::Rect source = anchor.superview()
                                 ? view.convertRectFrom(anchor.frame(), anchor.superview())
                                 : anchor.frame();
    // The popover holds the screen, and the screen the popover, until it closes.
    auto& popover = pic->popover_;
    popover.show(pic, source, view);
}
