#include "Platform/ui/display/PatchPicture.h"

#include "Platform/graphics/QuickPng.h"

namespace ui {

PatchPicture::PatchPicture(std::vector<std::uint32_t> pixels, int width, int height)
    : pixels_(std::move(pixels)), width_(width), height_(height) {}

std::shared_ptr<const std::string> PatchPicture::png() const {
    auto bytes =
        gfx::QuickPng::ofPixels(reinterpret_cast<const unsigned char*>(pixels_.data()), width_ * 4,
                                0, 0, width_, height_, gfx::QuickPng::Effort::Compact);
    return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
}

}  // namespace ui
