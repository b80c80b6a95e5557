#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace media {
struct MediaItem;
}

// One track of a play list: a sound file that comes with the application (`idn` below 1000,
// with the number of its picture in `imgIdn`) or an item of the device's music library (`idn`
// its persistent id, 1000 or more). `idn` 0 marks a track that could not be found.
class MusicItem {
  public:
    static constexpr std::uint64_t kFirstLibraryIdn = 1000;

    std::uint64_t idn = 0;
    std::int32_t imgIdn = 0;
    std::optional<std::string> name, album, artist;
    // The library's item once looked up.
    std::shared_ptr<const media::MediaItem> mediaItem;

    bool isLibraryTrack() const { return idn >= kFirstLibraryIdn; }
    // Every field.
    std::shared_ptr<MusicItem> copy() const { return std::make_shared<MusicItem>(*this); }
};
