/*
 * Keeps an exercise's own pictures as numbered pairs of files, a large one and a thumbnail, with
 * one record per pair in the exercise's picture list. addStill and addGif prepare the bytes and
 * the large file's path, and store writes both files before it saves the list. The number in the
 * path and the one in the record are worked out separately from the same list, so that list must
 * not change between the two steps. copyFromExercise instead collects its records in a local list
 * and saves it once at the end.
 */
#include "Classes/exlib/ExCustomPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/ui/KVGeometry.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/GifReader.h"
#include "Platform/graphics/Image.h"

namespace {

constexpr double kExPicQuality = 0.8;

std::string exPicMd5(const std::string& bytes) {
    return KVUtils::md5ForData(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The picture fitted into the box and encoded; empty when it cannot be.
std::string exPicFittedJpeg(const gfx::Image& picture, double w, double h) {
    auto canvas = KVGeometry::copyResized(picture, w, h, 2);
    auto fitted = canvas ? canvas->makeImage() : nullptr;
    // An empty string is the one sign of failure, whether resizing, making the image or encoding
    // went wrong; callers test for it before they write anything.
    if (!fitted) return {};
    return fitted->jpegData(kExPicQuality).value_or(std::string());
}

}  // namespace

ExCustomPictures::ExCustomPictures(KVModel& kv, double scale, bool scaledThumbnail)
    : kv_(kv), scale_(scale), scaledThumbnail_(scaledThumbnail) {}

// Gaps are not filled: numbers 1 and 3 give 4. The number of a deleted picture comes back only if
// it was the largest.
std::int32_t ExCustomPictures::nextNumber(const std::vector<std::shared_ptr<ExPic>>& pics) {
    std::int32_t largest = 0;
    for (const auto& p : pics) largest = std::max(largest, p->pic);
    return largest + 1;
}

std::string ExCustomPictures::md5Text(const std::string& thumbnailJpeg,
                                      const std::string& largeBytes) {
    return exPicMd5(thumbnailJpeg) + "_" + exPicMd5(largeBytes);
}

// At scale 2 the scaled thumbnail box is 100 on each side; without scaling it stays 50.
double ExCustomPictures::thumbnailSize() const {
    return scaledThumbnail_ ? std::round(50 * scale_) : 50;
}

std::int32_t ExCustomPictures::addStill(std::int32_t exIdn, const gfx::Image& picture) {
    if (picture.size().width <= 0 || picture.size().height <= 0) return 0;
    // At scale 2 the large box is 560 by 840. Both versions are encoded before store is called, so
    // an encoding failure leaves no file behind.
    const std::string large =
        exPicFittedJpeg(picture, std::round(280 * scale_), std::round(420 * scale_));
    const std::string small = exPicFittedJpeg(picture, thumbnailSize(), thumbnailSize());
    if (large.empty() || small.empty()) return 0;
    return store(exIdn,
                 kv_.exercises().exCustPicJpg(exIdn, nextNumber(kv_.exercises().exListPics(exIdn))),
                 large, small);
}

std::int32_t ExCustomPictures::addGif(std::int32_t exIdn, const std::string& path) {
    const auto bytes = fnd::FileSystem::readFile(path);
    const auto gif = bytes ? gfx::GifReader::read(*bytes) : std::nullopt;
    if (!gif || !gif->firstFrame) return 0;
    // Re-encoding would lose the animation, so only a GIF of fewer than two frames goes the JPEG
    // way; the others keep their original bytes and the .gif path.
    if (gif->frames < 2) return addStill(exIdn, *gif->firstFrame);
    const std::string small = exPicFittedJpeg(*gif->firstFrame, thumbnailSize(), thumbnailSize());
    if (small.empty()) return 0;
    return store(exIdn,
                 kv_.exercises().exCustPicGif(exIdn, nextNumber(kv_.exercises().exListPics(exIdn))),
                 *bytes, small);
}

std::int32_t ExCustomPictures::store(std::int32_t exIdn, const std::string& largePath,
                                     const std::string& large, const std::string& small) {
    auto pics = kv_.exercises().exListPics(exIdn);
    const std::int32_t n = nextNumber(pics);
    // The thumbnail goes into the folder of the large file, under the number its record will
    // carry.
    const std::filesystem::path smallPath =
        std::filesystem::path(largePath).parent_path() /
        ExerciseStore::picFileName(ExerciseStore::PicFile::SmallJpg, exIdn, n);
    if (!fnd::FileSystem::writeFileAtomically(largePath, large)) return 0;
    // The large file is already on disk here, so it is taken away again when its thumbnail cannot
    // be written.
    if (!fnd::FileSystem::writeFileAtomically(smallPath, small)) {
        fnd::FileSystem::remove(largePath);
        return 0;
    }
    auto record = std::make_shared<ExPic>();
    record->pic = n;
    record->md5 = md5Text(small, large);
    pics.push_back(record);
    // Both files exist by now but no saved record names them, so they are deleted. The longer list
    // was only a local copy and is dropped.
    if (!kv_.exercises().exSavePics(exIdn, pics)) {
        kv_.exercises().exDeletePicFile(exIdn, n);
        return 0;
    }
    return n;
}

void ExCustomPictures::remove(std::int32_t exIdn, std::int32_t pic) {
    kv_.exercises().exDeletePicFile(exIdn, pic);
    auto pics = kv_.exercises().exListPics(exIdn);
    bool wasFirst = false;
    // Searches from the end and stops at the first match. Index 0 is remembered because the list
    // thumbnail depends on the first picture.
    for (size_t i = pics.size(); i-- > 0;) {
        if (pics[i]->pic != pic) continue;
        wasFirst = i == 0;
        pics.erase(pics.begin() + static_cast<long>(i));
        break;
    }
    kv_.exercises().exSavePics(exIdn, pics);
    // Only exercises with a negative id go on, and only when their first picture went. Removing 1
    // from 1, 2, 3 leaves 2 in front, and its thumbnail is copied to number 1. This must follow
    // the deletion above, which would otherwise take the new thumbnail 1 with it. When no picture
    // is left, the files of number 1 are deleted too.
    if (exIdn >= 0 || !wasFirst) return;
    if (pics.empty())
        kv_.exercises().exDeletePicFile(exIdn, 1);
    else if (pics.front()->pic >= 2)
        kv_.exercises().copySmallPicFile(pics.front()->pic, true, exIdn, exIdn, 1);
}

std::int32_t ExCustomPictures::copyLargePicFile(std::int32_t pic, bool custom, std::int32_t srcIdn,
                                                std::int32_t dstIdn,
                                                std::vector<std::shared_ptr<ExPic>>& pics,
                                                const std::string& resPath) {
    const std::string from =
        custom ? kv_.exercises().exCustPicFile(srcIdn, pic)
               : (std::filesystem::path(resPath) /
                  ("ex" + std::to_string(srcIdn) + "_" + std::to_string(pic) + ".jpg"))
                     .string();
    if (!fnd::FileSystem::exists(from)) return 0;
    // The number comes from the caller's growing list, not from the stored one, so calls that
    // share one list get consecutive numbers.
    const std::int32_t k = nextNumber(pics);
    auto record = std::make_shared<ExPic>();
    record->pic = k;
    pics.push_back(record);
    // The extension picks the target name, so a GIF stays a GIF. The length test keeps the start
    // position from wrapping below zero on a very short path.
    const bool gif = from.size() >= 4 && from.compare(from.size() - 4, 4, ".gif") == 0;
    fnd::FileSystem::copyFile(from, gif ? kv_.exercises().exCustPicGif(dstIdn, k)
                                        : kv_.exercises().exCustPicJpg(dstIdn, k));
    return k;
}

void ExCustomPictures::copyFromExercise(std::int32_t srcIdn, std::int32_t dstIdn,
                                        const std::string& resPath) {
    std::vector<std::shared_ptr<ExPic>> copied;
    const auto listed = kv_.exercises().exListPics(srcIdn);
    if (srcIdn >= 1) {
        // Both built-in pictures take the source's thumbnail 1. A missing large file gives k 0,
        // and the thumbnail then goes to number 1.
        for (std::int32_t pic : {1, 2}) {
            const std::int32_t k = copyLargePicFile(pic, false, srcIdn, dstIdn, copied, resPath);
            kv_.exercises().copySmallPicFile(1, false, srcIdn, dstIdn, k != 0 ? k : 1);
        }
    }
    // Custom pictures are renumbered without gaps: after two built-in ones, customs 2 and 5 become
    // 3 and 4.
    for (const auto& p : listed) {
        const std::int32_t k = copyLargePicFile(p->pic, true, srcIdn, dstIdn, copied, resPath);
        kv_.exercises().copySmallPicFile(p->pic, true, srcIdn, dstIdn, k);
    }
    kv_.exercises().exSavePics(dstIdn, copied);
    const auto links = kv_.exercises().exListMvis(srcIdn);
    // A source without video links leaves the target's links untouched.
    if (!links.empty()) kv_.exercises().exSaveMvis(dstIdn, links);
}
