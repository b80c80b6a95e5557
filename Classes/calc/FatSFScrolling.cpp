#include "Classes/calc/FatSFScrolling.h"

#include <algorithm>
#include <cmath>

namespace {

// Room kept between the row and the top of the OK bar.
constexpr double kSFAboveBar = 22;
// Scrolling back by a few points only would look like a jolt.
constexpr double kSFSmallBack = -15;

}  // namespace

FatSFScrolling::Move FatSFScrolling::pointAboveKeyboard(double pointY, double offsetY,
                                                        std::int32_t origH, std::int32_t kbdHeight,
                                                        double okHeight, std::int32_t rowHeight,
                                                        bool atRest) {
    Move move;
    const auto margin = static_cast<std::int32_t>(std::trunc(okHeight + kSFAboveBar));
    const std::int32_t dy =
        margin - origH + kbdHeight + static_cast<std::int32_t>(std::trunc(pointY - offsetY));
    if (rowHeight != 0 && margin + dy >= 1 && atRest) move.moveUpBy = rowHeight;
    if (dy >= kSFSmallBack && dy <= 0) return move;
    const double target = std::max(0.0, std::trunc(offsetY + dy));
    if (target != offsetY) move.newOffset = target;
    return move;
}

bool FatSFScrolling::backToTop(double offsetY, bool scrollEnabled, double contentHeight,
                               std::int32_t origH) {
    return offsetY != 0 && (!scrollEnabled || contentHeight <= origH);
}
