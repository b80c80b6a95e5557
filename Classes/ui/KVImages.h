#pragma once

#include <memory>
#include <string>

namespace gfx {
class Image;
}

// Pictures of the application's bundle by file name.
class KVImages {
  public:
    KVImages() = delete;

    // The picture "<name>" of the bundle (a localised one first), decoded when first drawn; null
    // when there is none or it cannot be read.
    static std::shared_ptr<gfx::Image> named(const std::string& name);
};
