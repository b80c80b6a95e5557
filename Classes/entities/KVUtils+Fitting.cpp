/*
 * Fits text into a width or a box by measuring candidates with the shared text measurer.
 * strFitInPixels searches for the cut position, strLongestOf discards the longest text until one
 * fits, and systemfontSizeFitsStr estimates a size and corrects it in steps of one.
 */
#include <algorithm>
#include <cmath>

#include "Classes/entities/BSearcher.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Utf16Text.h"
#include "Platform/graphics/TextMeasurer.h"

namespace {

constexpr const char* kEllipsis = "...";

}  // namespace

std::string KVUtils::strFitInPixels(const std::string& text, double maxWidth,
                                    const gfx::Font& font) {
    const gfx::TextMeasurer& m = gfx::textMeasurer();
    if (m.width(text, font) <= maxWidth) return text;
    BSearcher search(0, utf16Length(text));
    std::int64_t best = -1;
    double bestWidth = -1;
    for (std::int64_t probe = search.mid(); probe != -1;) {
        // The probe is the index of the last unit kept, hence the + 1. The ellipsis is measured
        // with the beginning, since kerning or shaping could make separate widths add up
        // differently. Dropping the fraction lets the search end on an exact hit.
        const double w = std::trunc(
            m.width(utf16Prefix(text, static_cast<std::int32_t>(probe + 1)) + kEllipsis, font));
        // The best cut is kept apart from the probe because the last probe tried may be too wide.
        if (w <= maxWidth && w > bestWidth) {
            best = probe;
            bestWidth = w;
        }
        if (w < maxWidth)
            probe = search.higher();
        else if (w > maxWidth)
            probe = search.lower();
        else
            break;
    }
    return best < 0 ? kEllipsis
                    : utf16Prefix(text, static_cast<std::int32_t>(best + 1)) + kEllipsis;
}

std::optional<std::string> KVUtils::strLongestOf(const std::vector<std::string>& texts,
                                                 double maxWidth, const gfx::Font& font) {
    const gfx::TextMeasurer& m = gfx::textMeasurer();
    std::vector<std::string> left = texts;
    while (!left.empty()) {
        const std::string* longest = nullptr;
        std::int32_t longestUnits = 0;
        for (const auto& t : left) {
            const std::int32_t units = utf16Length(t);
            // The strict comparison keeps the first of equally long texts and never picks an empty
            // one, so longest stays null when only empty texts remain.
            if (units > longestUnits) {
                longest = &t;
                longestUnits = units;
            }
        }
        if (longest == nullptr) break;
        if (m.width(*longest, font) <= maxWidth) return *longest;
        if (left.size() < 2) break;
        // The copy is needed because longest points into left, whose elements erase moves. Texts
        // equal to this one go with it.
        const std::string gone = *longest;
        std::erase(left, gone);
    }
    if (left.empty()) return std::nullopt;
    return left.front();
}

int KVUtils::systemfontSizeFitsStr(const std::string& text, gfx::Size box) {
    if (box.width <= 0 || box.height <= 0) return 0;
    const gfx::TextMeasurer& m = gfx::textMeasurer();
    auto fits = [&](int size) {
        const gfx::Font font = gfx::Font::system(size);
        return m.lineHeight(font) <= box.height && m.width(text, font) <= box.width;
    };
    const gfx::Font f50 = gfx::Font::system(50);
    // Width and height grow about in step with the font size: a text 200 wide at size 50 suggests
    // 25 for a box 100 wide. The tighter side wins; a text of zero width gives infinity and leaves
    // the height to decide.
    const double estimate = std::round(
        std::min(box.width * 50 / m.width(text, f50), box.height * 50 / m.lineHeight(f50)));
    // A measurer that gives no size at all leaves nothing to estimate from.
    if (!std::isfinite(estimate)) return 0;
    // The cap keeps the cast within the range of int.
    int n = static_cast<int>(std::min(estimate, 100000.0));
    // The estimate is rounded and real widths are not exactly proportional, so larger sizes are
    // tried until one fails.
    if (fits(n)) {
        while (fits(n + 1)) ++n;
        return n;
    }
    if (n < 2) return n - 1;
    // Walking down from the estimate returns the first size that fits.
    for (int size = n - 1; size >= 1; --size)
        if (fits(size)) return size;
    return 0;
}
