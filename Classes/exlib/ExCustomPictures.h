#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ExPic;
class KVModel;
namespace gfx {
class Image;
}

// The custom pictures of an exercise, for the editor and the details page: a picture is added
// as a large JPEG fitted to the screen and a thumbnail, both written completely before its
// record is stored; deleting a custom exercise's first picture lets the list thumbnail follow
// the new first one; a copied exercise takes over the pictures and video links of its source.
class ExCustomPictures {
  public:
    // `scale`: the screen's; `scaledThumbnail`: the thumbnail is fitted into 50 points times the
    // scale (the details page) instead of 50 x 50.
    ExCustomPictures(KVModel& kv, double scale, bool scaledThumbnail);

    // The number after the largest; 1 for none.
    static std::int32_t nextNumber(const std::vector<std::shared_ptr<ExPic>>& pics);
    // The md5 text of a picture's record.
    static std::string md5Text(const std::string& thumbnailJpeg, const std::string& largeBytes);

    // Adds a still picture; its number, or 0 when encoding or writing failed (then nothing is
    // stored and no file is left).
    std::int32_t addStill(std::int32_t exIdn, const gfx::Image& picture);
    // Adds the GIF file: an animated one kept byte for byte with a thumbnail of its first
    // frame, a one-frame one as a still picture. 0 as for addStill, also for an unreadable file.
    std::int32_t addGif(std::int32_t exIdn, const std::string& path);
    // Removes picture `pic` with its files; see the class comment for the list thumbnail.
    void remove(std::int32_t exIdn, std::int32_t pic);
    // At a copy's first save: the built-in pictures (source id 1 and up), then the custom
    // ones, each with its thumbnail, and the video links. `resPath`: the built-in pictures'
    // folder.
    void copyFromExercise(std::int32_t srcIdn, std::int32_t dstIdn, const std::string& resPath);
    // One large picture copied unchanged under the next number of `pics`; 0 when the source
    // file is missing.
    std::int32_t copyLargePicFile(std::int32_t pic, bool custom, std::int32_t srcIdn,
                                  std::int32_t dstIdn, std::vector<std::shared_ptr<ExPic>>& pics,
                                  const std::string& resPath);

  private:
    // Writes both files, then the record; on any failure removes what was written.
    std::int32_t store(std::int32_t exIdn, const std::string& largePath, const std::string& large,
                       const std::string& small);
    double thumbnailSize() const;

    KVModel& kv_;
    double scale_;
    bool scaledThumbnail_;
};
