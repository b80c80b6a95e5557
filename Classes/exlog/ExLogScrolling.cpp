/*
 * Works out how the table moves while a log row is edited, and which buttons the bar shows for the
 * edited field. Nothing is kept between calls. keptPoint gives a point in the content coordinates
 * that scrollPointAboveKbd takes, and both leave room for keyboard, bar and margin.
 */
#include "Classes/exlog/ExLogScrolling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTallRow = 70;
constexpr double kShortWindow = 500;
constexpr double kBarMargin = 5;
constexpr double kLeaveAlone = 16;

}  // namespace

int32_t ExLogScrolling::moveViewBy(double rowHeight, bool anyRowTall, double windowHeight,
                                   bool banner) {
    // Cut to whole points before the test, so a 70.9-point row counts as 70, not tall.
    const int32_t h = static_cast<int32_t>(rowHeight);
    const bool tall = anyRowTall || h > kTallRow;
    return tall && (windowHeight < kShortWindow || banner) ? 0 : h;
}

double ExLogScrolling::keptPoint(double rowTop, double rowBottom, std::optional<double> nextBottom,
                                 int32_t defH, int32_t kbdHeight, int32_t bar) {
    // With defH 600, kbdHeight 250 and bar 50 the room is 295.
    const double room = defH - kbdHeight - bar - kBarMargin;
    return nextBottom && *nextBottom - rowTop <= room ? *nextBottom : rowBottom;
}

ExLogScrolling::Scroll ExLogScrolling::scrollPointAboveKbd(double pointY, double offset,
                                                           int32_t defH, int32_t kbdHeight,
                                                           int32_t bar, int32_t by,
                                                           bool tableAtRest) {
    Scroll out;
    // Positive when the point lies too low: at defH 600, kbdHeight 250 and bar 50, pointY 400 with
    // offset 0 gives 105.
    const double over = (bar + kBarMargin - defH) + std::trunc(pointY - offset) + kbdHeight;
    // The bar counts twice here, so the table can move up where no scroll follows, as at over -10
    // with bar 50.
    if (by != 0 && over + bar >= 1 && tableAtRest) out.moveUpBy = by;
    if (over >= 1 || over <= -kLeaveAlone) {
        const double next = std::max(0.0, std::trunc(offset + over));
        if (next != offset) out.newOffset = next;
    }
    return out;
}

bool ExLogScrolling::scrollingEnabled(const ScrollingInput& in) {
    if (in.watchActive) return true;
    // An unperformed move's table stays put; a page without a move scrolls to its notes when
    // its header (the end page's stacked buttons) leaves them below the table's end.
    if (!in.noMove && !in.hasPerformedBar && !in.performedOn) return false;
    if (!in.supset && in.tableAtRest) {
        const double r = std::trunc(in.row0Height);
        // The first row's height stands for every set's: header 100 and five sets of 44 make 320.
        const double content = in.headerHeight + static_cast<double>(in.sets) * r;
        return std::trunc(content + std::trunc(in.noteBottom)) > std::trunc(in.tableHeight);
    }
    return true;
}

ExLogScrolling::Bar ExLogScrolling::barFor(Field field, const std::string& thirdTitle) {
    // A case that leaves defButtons alone keeps 2, OK; 12 is 4 + 8, Now and Type together.
    Bar bar;
    switch (field) {
        case Field::TimeFromTo:
            bar.nowFrame = Frame::Now;
            bar.nowTitle = "Now";
            break;
        case Field::RowRest:
            bar.typeFrame = Frame::Pcnt1RM;
            bar.typeTimer = true;
            bar.defButtons = 8;
            break;
        case Field::RowTime:
            bar.nowFrame = Frame::Pcnt;
            bar.nowStopwatch = true;
            bar.typeFrame = Frame::Pcnt1RM;
            bar.typeTimer = true;
            bar.defButtons = 12;
            break;
        case Field::RowWeight:
            bar.nowFrame = Frame::Pcnt;
            bar.nowTitle = "%";
            bar.typeFrame = Frame::Pcnt1RM;
            bar.typeTitles = {"Pcnt1RM"};
            bar.defButtons = 12;
            break;
        case Field::Calories:
        case Field::HeartRate:
        case Field::Distance:
            bar.nowFrame = Frame::Cal;
            bar.nowTitle = thirdTitle;
            bar.defButtons = 4;
            break;
        case Field::Other:
            break;
    }
    return bar;
}
