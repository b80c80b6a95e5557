#include "Classes/exlib/ExSmallPics.h"

#include <cstdio>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVEx.h"
#include "Classes/exlib/ExSmallPicCache.h"
#include "Classes/ui/KVImages.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

namespace {

constexpr double kCell = 50;

std::shared_ptr<gfx::Image> stretchable(const std::string& name) {
    auto im = KVImages::named(name);
    return im ? im->stretchable(24, 24) : nullptr;
}

}  // namespace

ExSmallPics::ExSmallPics(const KVModel* kv, std::filesystem::path pathRes, ExSmallPicCache* cache)
    : kv_(kv), pathRes_(std::move(pathRes)), cache_(cache) {}

std::string ExSmallPics::imgSmallPathForEx(const KVEx& ex) const {
    // Ids below 1 are custom exercises, whose file the store names. Any other id names a resource:
    // 12 gives ex12s.jpg.
    if (ex.getIdn() < 1)
        return kv_ ? kv_->exercises().exCustPicFileSml(ex.getIdn(), 1) : std::string();
    return (pathRes_ / ("ex" + std::to_string(ex.getIdn()) + "s.jpg")).string();
}

std::shared_ptr<gfx::Image> ExSmallPics::decoded(const KVEx& ex) const {
    const std::string path = imgSmallPathForEx(ex);
    if (path.empty()) return nullptr;
    // The cache finds out by itself whether the file exists; the uncached way below has to test
    // first.
    if (cache_) return cache_->picture(path, kPicScale);
    return fnd::FileSystem::exists(path) ? gfx::Image::fromFile(path, kPicScale) : nullptr;
}

std::shared_ptr<gfx::Image> ExSmallPics::imgSmallForEx(const KVEx& ex) const {
    if (auto im = decoded(ex)) return im;
    switch (ex.getExType()) {
        case 2:
            return KVImages::named("TNoPicWeights.png");
        case 3:
            return KVImages::named("TNoPicFlex.png");
        case 4:
            return KVImages::named("TNoPicCardio.png");
        default:
            return KVImages::named("TNoPicPlyo.png");
    }
}

std::shared_ptr<gfx::Image> ExSmallPics::exImgCircStripForExs(
    const std::vector<std::shared_ptr<KVEx>>& exs, int maxCount, double scale) const {
    std::vector<std::shared_ptr<gfx::Image>> pics;
    int examined = 0;
    for (const auto& ex : exs) {
        if (maxCount >= 1 && examined >= maxCount) break;
        // Counted before the checks for null and for a picture: with maxCount 3 and one exercise
        // lacking a picture, the strip holds two.
        ++examined;
        if (!ex) continue;
        if (auto im = decoded(*ex)) pics.push_back(std::move(im));
    }
    if (pics.empty()) return nullptr;
    const double w = kCell * static_cast<double>(pics.size());
    const gfx::Rect all{0, 0, w, kCell};

    gfx::Canvas mask({w, kCell}, scale);
    if (auto im = stretchable("ExsRoundStripMask.png")) mask.drawImage(*im, all);

    gfx::Canvas strip({w, kCell}, scale);
    strip.setFillColor(gfx::Color::grey(1));
    strip.fillRect(all);
    for (size_t i = 0; i < pics.size(); ++i) {
        const auto size = pics[i]->size();
        // Only the left edge follows the 50-point grid; the picture keeps its own size, so one
        // wider than 50 is partly covered by the next.
        strip.drawImage(*pics[i], {kCell * static_cast<double>(i), 0, size.width, size.height});
    }
    strip.setAntialias(false);
    // A white band 3 points wide is centred on each joint, the first from 48.5 to 51.5. The grey
    // line drawn later runs inside it, from 49.625 to 50.375.
    for (size_t i = 1; i < pics.size(); ++i)
        strip.fillRect({kCell * static_cast<double>(i) - 1.5, 0, 3, kCell});
    strip.setAntialias(true);
    if (auto im = stretchable("ExsRoundStripBorder.png")) strip.drawImage(*im, all);
    strip.setFillColor(gfx::Color::grey(0.8));
    for (size_t i = 1; i < pics.size(); ++i)
        strip.fillRect({kCell * static_cast<double>(i) - 0.375, 0, 0.75, kCell});
    // Masking comes last so that the pictures, bands, border and lines are all cut to the same
    // shape.
    strip.maskWithImage(*mask.makeImage());
    return strip.makeImage();
}
