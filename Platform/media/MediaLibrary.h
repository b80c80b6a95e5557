#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Platform/media/MediaItem.h"

namespace media {

// The device's music library: the items a person has, by persistent id. There is no library on
// this machine; tests and the program put items into it. Main thread only.
class MediaLibrary {
  public:
    static MediaLibrary& shared();

    void add(MediaItem item);
    void remove(std::uint64_t persistentId);
    void clear();
    // Null when the library holds no such item.
    std::shared_ptr<const MediaItem> itemWithPersistentId(std::uint64_t persistentId) const;

  private:
    std::map<std::uint64_t, std::shared_ptr<const MediaItem>> items_;
};

}  // namespace media
