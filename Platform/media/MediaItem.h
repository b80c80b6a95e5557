#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gfx {
class Image;
}

namespace media {

// One item of the device's music library, known by its persistent id.
struct MediaItem {
    std::uint64_t persistentId = 0;
    std::string title;
    std::string artist;
    std::string albumTitle;
    // Null when the item has none.
    std::shared_ptr<gfx::Image> artwork;
    // Seconds the item plays.
    double playbackDuration = 180;
};

}  // namespace media
