#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace gfx {
class Image;
}

namespace ui {

// A published picture of the window: its pixels until a page asks for it, then its PNG bytes.
// Most pictures are replaced before anyone looks at them (a program under test reads the tree
// only), so none is encoded before it is wanted. Any thread.
class PictureBytes {
  public:
    explicit PictureBytes(std::shared_ptr<const gfx::Image> pixels);

    // The PNG bytes, encoded on the first call; nullptr when encoding failed.
    std::shared_ptr<const std::string> png() const;

  private:
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const gfx::Image> pixels_;
    mutable std::shared_ptr<const std::string> png_;
};

}  // namespace ui
