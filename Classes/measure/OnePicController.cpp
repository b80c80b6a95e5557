/*
 * Builds the page when its view is loaded: the picture at the stored path is read then, not at
 * construction, and the image view itself is the page's whole view.
 */
#include "Classes/measure/OnePicController.h"

#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageView.h"

OnePicController::OnePicController(std::string picturePath) : path_(std::move(picturePath)) {}

void OnePicController::loadView() {
    imv_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 100, 100});
    imv_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imv_->setBackgroundColor(gfx::Color::black());
    imv_->setOpaque(true);
    // A missing file leaves the page black.
    imv_->setImage(gfx::Image::fromFile(path_));
    setView(imv_);
}
