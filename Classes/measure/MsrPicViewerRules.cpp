/*
 * Pure calculations for the picture viewer, with no state of their own: the caller passes in
 * offsets, sizes and clock times in seconds and acts on the answer.
 */
#include "Classes/measure/MsrPicViewerRules.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/TextLayout.h"

namespace {

constexpr double kNoteMargin = 8, kNoteMin = 44, kNoteMax = 135, kNoteTextMax = 200;

}  // namespace

int MsrPicViewerRules::pageAt(double offsetX, double pageWidth) {
    if (pageWidth <= 0) return 0;
    // The page changes at half a width: with pages of 320, offset 159 gives 0 and offset 160 gives
    // 1.
    return static_cast<int>(std::floor((offsetX - pageWidth / 2) / pageWidth)) + 1;
}

std::set<int> MsrPicViewerRules::pagesAlive(int page, std::size_t count) {
    std::set<int> alive;
    // Page 0 of 5 gives 0 and 1; a count of 0 gives an empty set.
    for (int p = page - 1; p <= page + 1; ++p)
        if (p >= 0 && static_cast<std::size_t>(p) < count) alive.insert(p);
    return alive;
}

double MsrPicViewerRules::noteHeight(double textHeight) {
    // A text of 30 becomes 38 and is raised to 44; one of 100.6 becomes 108; one of 300 is cut to
    // 208 and then to 135.
    const double h = std::trunc(std::min(textHeight, kNoteTextMax) + kNoteMargin);
    return std::clamp(h, kNoteMin, kNoteMax);
}

double MsrPicViewerRules::noteHeightFor(const std::string& note, const gfx::Font& font,
                                        double width) {
    const auto& measurer = gfx::textMeasurer();
    const auto lines =
        gfx::layoutLines(note, font, width, 0, gfx::LineBreakMode::WordWrap, measurer);
    return noteHeight(static_cast<double>(lines.size()) * measurer.lineHeight(font));
}

bool MsrPicViewerRules::hidesOnTick(const Hud& hud, double now) {
    // A display whose two times are both still 0 is not hidden by the timer.
    return hud.visible && hud.shownAt > hud.hiddenAt && now - hud.shownAt > kShownFor;
}

bool MsrPicViewerRules::touchToggles(const Hud& hud, double now) {
    return now - std::max(hud.shownAt, hud.hiddenAt) > kTouchPause;
}
