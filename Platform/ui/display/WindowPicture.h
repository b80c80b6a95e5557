#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace gfx {
class Canvas;
}

namespace ui {

class Window;

// The window as the program draws it, for the browser display: the page shows these pixels and
// nothing of its own, so the person sees exactly what the program's snapshots show. Web pages are
// the one exception: the browser lays each over its web view, which draws only its background
// here. Main thread only.
class WindowPicture {
  public:
    struct Png {
        std::string key;  // a digest of the bytes: the page may cache a key's picture forever
        std::shared_ptr<const std::string> bytes;
    };

    WindowPicture();
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Draws the window at the picture's scale; a PNG is made only when the pixels changed.
    Png draw(Window& window);
    // Pixels per point of the pictures: the device's, at most two, unless set.
    double scale() const;
    // One pixel a point costs a quarter of the drawing and encoding: for programs that read
    // the tree and seldom look at the picture (tests); a person's browser keeps the device's.
    void setScale(double scale) { scale_ = scale; }

  private:
    double scale_ = 0;  // 0: the device's
    std::unique_ptr<gfx::Canvas> canvas_;
    size_t pixelsDigest_ = 0;
    Png last_;
};

}  // namespace ui
