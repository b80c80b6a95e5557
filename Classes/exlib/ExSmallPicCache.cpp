/*
 * Answers picture requests from a list of decoded images, after comparing the file's present
 * length and write time with those noted at decoding.
 */
#include "Classes/exlib/ExSmallPicCache.h"

#include <algorithm>
#include <system_error>

#include "Platform/graphics/Image.h"

std::shared_ptr<gfx::Image> ExSmallPicCache::picture(const std::string& path, double scale) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return nullptr;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    // Decoding also runs under this lock, so two threads asking for the same new file do not both
    // decode it.
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.path == path && e.scale == scale;
    });
    if (found != entries_.end()) {
        if (found->length == length && found->written == written) {
            entries_.splice(entries_.begin(), entries_, found);
            return found->image;
        }
        // The outdated entry goes before the new one is added, which keeps path and scale unique
        // in the list.
        entries_.erase(found);
    }
    auto image = gfx::Image::fromFile(path, scale);
    if (!image) return nullptr;
    entries_.push_front({path, scale, length, written, image});
    if (entries_.size() > kMaxPictures) entries_.pop_back();
    return image;
}
