#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace ui {

// Whether a frame's bitmap still shows the frame: the program draws the next frame but one into
// it, and encoders of the frame's pictures read it only until then. Any thread.
class BitmapLease {
  public:
    // Runs `read` unless the bitmap was taken back; false when it was. A read in progress
    // holds the bitmap meanwhile.
    bool read(const std::function<void()>& read) const;
    // The program takes the bitmap back, once the reads in progress are over.
    void end();

  private:
    mutable std::shared_mutex mutex_;
    bool ended_ = false;
};

// The changed squares of one frame of the window's picture, in the box around them, encoded as
// PNG only when a page is to be sent it (`EncodedPictures` keeps the bytes): a page that saw the
// same change before holds it in its cache and asks for nothing. The pixels are read from the
// frame's bitmap then, while its lease lasts: a frame whose patches no page fetches costs no
// copy. Any thread.
class PatchPicture {
  public:
    // A rectangle of pixels of the bitmap.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The parts of `bitmap` where they stand in the box at (x, y) of it, the rest of the box
    // one flat colour. Made on the thread that draws the bitmap.
    PatchPicture(std::shared_ptr<const gfx::Canvas> bitmap,
                 std::shared_ptr<const BitmapLease> lease, Part box, std::vector<Part> parts);

    // The PNG bytes; nullptr when encoding failed or the bitmap was taken back.
    std::shared_ptr<const std::string> png() const;

  private:
    const std::shared_ptr<const gfx::Canvas> bitmap_;
    const std::shared_ptr<const BitmapLease> lease_;
    // Its pixels, read where it is drawn: any thread may encode them.
    const char* pixels_;
    const int rowBytes_;
    const Part box_;
    const std::vector<Part> parts_;
};

}  // namespace ui
