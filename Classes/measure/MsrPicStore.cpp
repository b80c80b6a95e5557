/*
 * Turns a picked image into two JPEG files and one record, and removes them again. In add, both
 * encodings must succeed before an id is requested, then the files are written, and the record
 * comes last. Each later failure undoes the earlier steps. The store keeps no list of its own:
 * callers pass in the pictures they show.
 */
#include "Classes/measure/MsrPicStore.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/ui/KVGeometry.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

namespace {

constexpr int kMsrPicFit = 2;

// The string's bytes are viewed as unsigned bytes without a copy, so the span is valid only while
// the string lives.
std::string msrPicMd5(const std::string& bytes) {
    return KVUtils::md5ForData(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The picture fitted into the box (pixels) and encoded; empty when it cannot be.
std::string msrPicJpeg(const gfx::Image& picture, double w, double h, double quality) {
    // A failed resize, a failed image and a failed encoding all end as the empty string that add
    // tests for.
    auto canvas = KVGeometry::copyResized(picture, w, h, kMsrPicFit);
    auto fitted = canvas ? canvas->makeImage() : nullptr;
    if (!fitted) return {};
    return fitted->jpegData(quality).value_or(std::string());
}

}  // namespace

MsrPicStore::MsrPicStore(KVModel& kv, int msrIdn) : kv_(kv), msrIdn_(msrIdn) {}

std::vector<std::shared_ptr<MsrPic>> MsrPicStore::year(std::int64_t year, bool recentFirst) const {
    auto pics = kv_.measurements().msrPicsForYear(msrIdn_, year);
    // The query's order is simply turned round, so pictures of one day also appear with the
    // highest order first.
    if (recentFirst) std::reverse(pics.begin(), pics.end());
    return pics;
}

std::int32_t MsrPicStore::nextOrd(const std::vector<std::shared_ptr<MsrPic>>& shown, double dt) {
    // Starting at 0 gives the first picture of a date order 1; existing orders 1 and 3 give 4.
    // Dates are compared exactly, so both sides must be the same midnight.
    std::int32_t highest = 0;
    for (const auto& pic : shown)
        if (pic->dt == dt) highest = std::max(highest, pic->ord);
    return highest + 1;
}

std::shared_ptr<MsrPic> MsrPicStore::add(const gfx::Image& picture, double scale, fnd::AbsTime dt,
                                         const std::vector<std::shared_ptr<MsrPic>>& shown) {
    if (picture.size().width <= 0 || picture.size().height <= 0) return nullptr;
    // At scale 2 the main box is 640 by 920 pixels, while the thumbnail's box stays 50 by 50 at
    // every scale.
    const std::string main =
        msrPicJpeg(picture, kMainWidth * scale, kMainHeight * scale, kMainQuality);
    const std::string small = msrPicJpeg(picture, kThumbnail, kThumbnail, kThumbnailQuality);
    if (main.empty() || small.empty()) return nullptr;
    auto pic = std::make_shared<MsrPic>();
    pic->idn = kv_.measurements().msrPicNextId();
    pic->msrIdn = msrIdn_;
    pic->dt = dt;
    pic->ord = nextOrd(shown, dt);
    // The thumbnail's hash comes first, then the main picture's, joined by an underscore.
    pic->md5 = msrPicMd5(small) + "_" + msrPicMd5(main);
    // Each file goes under a temporary name first: a failed write leaves neither a half file
    // nor a record.
    const std::string mainPath = kv_.measurements().msrPicFile(pic->idn);
    if (!fnd::FileSystem::writeFileAtomically(mainPath, main)) return nullptr;
    if (!fnd::FileSystem::writeFileAtomically(kv_.measurements().msrPicFileSml(pic->idn), small)) {
        // The main file is already in place when the thumbnail fails, so it has to be taken away
        // here.
        fnd::FileSystem::remove(mainPath);
        return nullptr;
    }
    kv_.measurements().msrPicInsert(*pic);
    // The insert's outcome is checked by looking the record up; if it is missing, the files are
    // deleted so that none is left without a record.
    if (!kv_.measurements().msrPicExists(pic->idn)) {
        kv_.measurements().msrPicFileDelete(pic->idn);
        return nullptr;
    }
    return pic;
}

void MsrPicStore::remove(const std::vector<std::shared_ptr<MsrPic>>& pics) {
    for (const auto& pic : pics) {
        kv_.measurements().msrPicDelete(pic->idn);
        kv_.measurements().msrPicFileDelete(pic->idn);
    }
}
