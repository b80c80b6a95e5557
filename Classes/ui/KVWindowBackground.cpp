/*
 * Turns a user's scheme and picture choice into the window's background: an image view behind the
 * screens and two pattern colours. initClrBgnd does a whole build: it settles info.bgnd, reads the
 * file, fits the picture to the window's shape or hides the image view, and stores the result.
 * clrBgndPopup later makes its paler colour from that stored picture, so it depends on the last
 * build. The static helpers hold the numbering, naming and shape rules.
 */
#include "Classes/ui/KVWindowBackground.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/ui/KVGeometry.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"

namespace {

// Pictures smaller than this repeat as tiles instead of filling the window.
constexpr double kTileLimit = 50;
// The platform's "lighten" blend mode, used to pale the popup background.
constexpr int kBlendLighten = 5;

}  // namespace

KVWindowBackground::KVWindowBackground(std::filesystem::path bundleDir,
                                       std::filesystem::path ownDir, bool pad)
    : bundleDir_(std::move(bundleDir)), ownDir_(std::move(ownDir)), pad_(pad) {}

std::int32_t KVWindowBackground::bgndCount(std::int32_t scheme) {
    static constexpr std::int32_t counts[] = {6, 8, 4, 8};
    // Only 0 to 2 index the table directly; 3 and every other value take the last entry, so an odd
    // scheme cannot read past the ends.
    return scheme >= 0 && scheme <= 2 ? counts[scheme] : counts[3];
}

std::string KVWindowBackground::builtinName(std::int32_t scheme, std::int32_t bgnd, bool pad) {
    return "g" + std::to_string(scheme + 1) + "_Bgnd" + std::to_string(bgnd + 1) +
           (pad ? "-iPad" : "");
}

std::string KVWindowBackground::ownPictureName(std::int32_t fileId) {
    return "usr" + std::to_string(fileId) + "_bgnd0.jpg";
}

gfx::Size KVWindowBackground::targetSize(gfx::Size window, std::int32_t orientation) {
    const double narrow = std::min(window.width, window.height);
    const double wide = std::max(window.width, window.height);
    // A 1024 by 768 window gives 768 by 1024 for orientation 1, whichever way its frame is turned
    // at the moment.
    return orientation < 3 ? gfx::Size{narrow, wide} : gfx::Size{wide, narrow};
}

void KVWindowBackground::nextBgnd(KVUserInfo& info) {
    info.bgnd += 1;
    // In scheme 0, picture 5 becomes 6, which equals the count, and wraps to 0.
    if (info.bgnd >= bgndCount(info.scheme) || info.bgnd < 0) info.bgnd = 0;
}

void KVWindowBackground::initClrBgnd(KVUserInfo& info, ui::View& window, std::int32_t orientation) {
    // A scheme outside 0..3 uses the dark scheme's pictures, as the colour theme does.
    const std::int32_t scheme = info.scheme >= 0 && info.scheme <= 3 ? info.scheme : 3;
    // Lets -1 through as the own picture.
    if (info.bgnd >= bgndCount(scheme) || info.bgnd < -1) info.bgnd = 0;
    std::filesystem::path path;
    if (info.bgnd == -1) {
        path = ownDir_ / ownPictureName(info.idn);
        // With the error code a failed lookup does not throw; it counts as a missing photo, and
        // the next step then names built-in picture 0.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) info.bgnd = 0;
    }
    if (info.bgnd >= 0) path = bundleDir_ / (builtinName(scheme, info.bgnd, pad_) + ".jpg");
    lastPath_ = path;

    std::shared_ptr<gfx::Image> picture = gfx::Image::fromFile(path.string());
    const gfx::Size size = picture ? picture->size() : gfx::Size{};
    const double pw = std::trunc(size.width);
    const double ph = std::trunc(size.height);
    const gfx::Size target = targetSize(window.frame().size(), orientation);

    // A file that gave no picture has size 0 by 0 and ends here too, so the resizing below never
    // dereferences null.
    if (pw < kTileLimit || ph < kTileLimit) {
        if (imvBgnd_) imvBgnd_->setHidden(true);
    } else {
        if (target.width != pw || target.height != ph)
            picture = gfx::Canvas::takeImage(
                KVGeometry::copyResized(*picture, target.width, target.height, 3));
        if (!imvBgnd_) {
            imvBgnd_ = std::make_shared<ui::ImageView>(window.bounds());
            imvBgnd_->setContentMode(ui::ContentMode::ScaleToFill);
            imvBgnd_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
            window.addSubview(imvBgnd_);
            window.sendSubviewToBack(imvBgnd_.get());
        }
        imvBgnd_->setImage(picture);
        imvBgnd_->setHidden(false);
    }
    portrait_ = orientation < 3;
    picture_ = picture;
    clrBgnd_ = picture ? gfx::Color::withPattern(picture) : gfx::Color::clear();
    // The popup colour belongs to the previous picture; dropping it makes the next request build a
    // new one.
    clrBgndPopup_.reset();
}

const gfx::Color& KVWindowBackground::clrBgndPopup() const {
    if (!clrBgndPopup_) {
        clrBgndPopup_ = picture_ ? gfx::Color::withPattern(KVUtils::colorizeImage(
                                       *picture_, gfx::Color::grey(1, 0.8), kBlendLighten))
                                 : gfx::Color::clear();
    }
    return *clrBgndPopup_;
}
