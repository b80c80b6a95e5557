#include "Platform/ui/display/PictureBytes.h"

#include "Platform/graphics/Image.h"

namespace ui {

PictureBytes::PictureBytes(std::shared_ptr<const gfx::Image> pixels) : pixels_(std::move(pixels)) {}

std::shared_ptr<const std::string> PictureBytes::png() const {
    std::lock_guard lock(mutex_);
    if (!pixels_) return png_;
    if (auto bytes = pixels_->pngData())
        png_ = std::make_shared<const std::string>(std::move(*bytes));
    // Encoded or not, the pixels are not needed again.
    pixels_.reset();
    return png_;
}

}  // namespace ui
