#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/foundation/Time.h"

class KVModel;
class MsrPic;
namespace gfx {
class Image;
}

// The progress pictures of one measurement in the open user file: a year's pictures, adding a
// picked picture (a main picture fitted to the screen and a thumbnail, both JPEG files written
// whole before the record), and deleting pictures with their files.
class MsrPicStore {
  public:
    // The box of the main picture, in points; the thumbnail's, in pixels.
    static constexpr double kMainWidth = 320, kMainHeight = 460, kThumbnail = 50;
    static constexpr double kMainQuality = 0.8, kThumbnailQuality = 0.6;

    MsrPicStore(KVModel& kv, int msrIdn);

    // The pictures of the calendar year by date and order, or the newest first.
    std::vector<std::shared_ptr<MsrPic>> year(std::int64_t year, bool recentFirst) const;
    // The order of a new picture of that date among `shown` (1 after the day's highest).
    static std::int32_t nextOrd(const std::vector<std::shared_ptr<MsrPic>>& shown, double dt);

    // Stores the picture dated `dt` (a local midnight) at the screen scale; the new record, or
    // none for a picture without size or when a file or the record could not be written (then
    // nothing of it is left).
    std::shared_ptr<MsrPic> add(const gfx::Image& picture, double scale, fnd::AbsTime dt,
                                const std::vector<std::shared_ptr<MsrPic>>& shown);
    // The record and both files of each picture.
    void remove(const std::vector<std::shared_ptr<MsrPic>>& pics);

  private:
    KVModel& kv_;
    int msrIdn_;
};
