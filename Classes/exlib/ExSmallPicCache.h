#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace gfx {
class Image;
}

// The exercises' small pictures as decoded, kept by file: a list of moves shows each move's
// picture at every row it lays out again and at every reload, and decoding a JPEG cost more than
// laying out the row. A file is told by its path, the scale it is shown at, its length and the
// time it was last written, so a picture written anew in its place is decoded again. The
// pictures are immutable and shared by every row that shows them; the least recently asked go
// first beyond kMaxPictures.
class ExSmallPicCache {
  public:
    // More than a routine's screenful of moves and the exercise list's visible rows.
    static constexpr std::size_t kMaxPictures = 64;

    // The picture of the file, decoded at `scale` pixels per point; null when the file is
    // missing or holds no picture.
    std::shared_ptr<gfx::Image> picture(const std::string& path, double scale);

  private:
    struct Entry {
        std::string path;
        double scale;
        std::uintmax_t length;
        std::filesystem::file_time_type written;
        std::shared_ptr<gfx::Image> image;
    };

    // The screens ask on the main thread; the lock keeps a picture asked for elsewhere sound.
    std::mutex mutex_;
    // The most recently asked first.
    std::list<Entry> entries_;
};
