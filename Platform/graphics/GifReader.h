#pragma once

#include <memory>
#include <optional>
#include <string>

namespace gfx {

class Image;

// The frames of a GIF: how many it has and its first frame as a picture (transparent where the
// frame is transparent or does not reach).
class GifReader {
  public:
    GifReader() = delete;

    struct Info {
        int frames = 0;
        std::shared_ptr<Image> firstFrame;
    };
    static bool isGif(const std::string& bytes);
    // nullopt when the bytes are not a readable GIF.
    static std::optional<Info> read(const std::string& bytes, double scale = 1);
};

}  // namespace gfx
