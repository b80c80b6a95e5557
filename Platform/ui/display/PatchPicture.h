#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// The changed squares of one frame of the window's picture, in the box around them, encoded as
// PNG only when a page is to be sent it (`EncodedPictures` keeps the bytes): a page that saw the
// same change before holds it in its cache and asks for nothing. Any thread.
class PatchPicture {
  public:
    // Premultiplied ARGB32 pixels, `width` a row.
    PatchPicture(std::vector<std::uint32_t> pixels, int width, int height);

    // The PNG bytes; nullptr when encoding failed.
    std::shared_ptr<const std::string> png() const;

  private:
    const std::vector<std::uint32_t> pixels_;
    const int width_;
    const int height_;
};

}  // namespace ui
