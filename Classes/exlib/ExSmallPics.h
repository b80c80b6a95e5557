#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ExSmallPicCache;
class KVEx;
class KVModel;
namespace gfx {
class Image;
}

// The small pictures of exercises: a custom exercise's first picture in the user file, a
// built-in one's picture among the resources, and the round strip of several of them.
class ExSmallPics {
  public:
    // Small pictures are drawn at this many pixels per point.
    static constexpr double kPicScale = 2;

    // `kv` may be null: custom exercises then have no picture. With a `cache` the pictures are
    // decoded once and shared through it; without, at each ask.
    ExSmallPics(const KVModel* kv, std::filesystem::path pathRes, ExSmallPicCache* cache = nullptr);

    std::string imgSmallPathForEx(const KVEx& ex) const;
    // The picture, or the type's stand-in when the file is missing.
    std::shared_ptr<gfx::Image> imgSmallForEx(const KVEx& ex) const;
    // The pictures of the exercises side by side, 50 x 50 points each, in one rounded strip at
    // `scale`; exercises without a picture file are left out. With `maxCount` of 1 or more only
    // the first `maxCount` exercises are looked at. Null when none has a picture.
    std::shared_ptr<gfx::Image> exImgCircStripForExs(const std::vector<std::shared_ptr<KVEx>>& exs,
                                                     int maxCount, double scale) const;

  private:
    // The picture of the exercise's file at kPicScale; null when there is none.
    std::shared_ptr<gfx::Image> decoded(const KVEx& ex) const;

    const KVModel* kv_;
    std::filesystem::path pathRes_;
    ExSmallPicCache* cache_;
};
