/*
 * Keeps the items in a map by id and hands them out as shared constant objects, so an item someone
 * holds outlives its removal from the library.
 */
#include "Platform/media/MediaLibrary.h"

namespace media {

MediaLibrary& MediaLibrary::shared() {
    static MediaLibrary library;
    return library;
}

void MediaLibrary::add(MediaItem item) {
    const std::uint64_t id = item.persistentId;
    // An item added under an id already present replaces the old one.
    items_[id] = std::make_shared<const MediaItem>(std::move(item));
}

void MediaLibrary::remove(std::uint64_t persistentId) {
    items_.erase(persistentId);
}

void MediaLibrary::clear() {
    items_.clear();
}

std::shared_ptr<const MediaItem> MediaLibrary::itemWithPersistentId(
    std::uint64_t persistentId) const {
    const auto it = items_.find(persistentId);
    return it == items_.end() ? nullptr : it->second;
}

}  // namespace media
