#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace ui {

// The changed squares of one frame of the window's picture, in the box around them, encoded as
// PNG only when a page is to be sent it (`EncodedPictures` keeps the bytes): a page that saw the
// same change before holds it in its cache and asks for nothing. The pixels are read from the
// frame's bitmap then, which the program does not draw into while the picture holds it: a frame
// whose patches no page fetches costs no copy. Any thread.
class PatchPicture {
  public:
    // A rectangle of pixels of the bitmap.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The parts of `bitmap` where they stand in the box at (x, y) of it, the rest of the box
    // one flat colour. Made on the thread that draws the bitmap.
    PatchPicture(std::shared_ptr<const gfx::Canvas> bitmap, Part box, std::vector<Part> parts);

    // The PNG bytes; nullptr when encoding failed.
    std::shared_ptr<const std::string> png() const;

  private:
    const std::shared_ptr<const gfx::Canvas> bitmap_;
    // Its pixels, read where it is drawn: any thread may encode them.
    const char* pixels_;
    const int rowBytes_;
    const Part box_;
    const std::vector<Part> parts_;
};

}  // namespace ui
