/*
 * Works out what the screen of all timers shows, as plain values and without touching a view.
 * openAtLoad chooses the open bodies, bodyHeights shares the window among them, and rowHeight
 * answers the table from those two results. header and body turn a timer's record into flags,
 * sizes and picture names, while hrStateOf reduces the monitor's condition to one state that
 * hrStrip turns into texts and a picture. The functions keep no state, so callers pass in the
 * current record and open set each time.
 */
#include "Classes/timers/TimersAllLogic.h"

#include <cmath>

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/Bundle.h"

namespace {

// A start of 0 marks a timer that is not running. Being paused is a separate question, so a paused
// timer with a start still counts as running here.
bool timersAllRuns(const WsTimerInfo& t) {
    return t.tmStart != 0;
}

}  // namespace

TimersAllLogic::Open TimersAllLogic::openAtLoad(
    const std::array<const WsTimerInfo*, kTimers>& timers) {
    Open open{};
    bool any = false;
    for (int i = 0; i < kTimers; ++i) {
        const WsTimerInfo* t = timers[static_cast<size_t>(i)];
        open[static_cast<size_t>(i)] = t != nullptr && timersAllRuns(*t);
        any = any || open[static_cast<size_t>(i)];
    }
    // At least one body is open after loading. With just the third timer running the result is
    // closed, closed, open; with none running the first opens.
    if (!any) open[0] = true;
    return open;
}

// Shares what the headers, the title and the top inset leave of the window equally among the open
// bodies.
TimersAllLogic::Heights TimersAllLogic::bodyHeights(const Open& open, double windowHeight,
                                                    double topInset, double titleHeight) {
    const auto n = static_cast<int>(std::count(open.begin(), open.end(), true));
    double h = kClosedHeight;
    // With no body open there is nothing to share, and the check also keeps the division below
    // from dividing by zero.
    if (n > 0) {
        const auto free = static_cast<int>(std::trunc(windowHeight - topInset)) -
                          static_cast<int>(kHeaderHeight) * kTimers -
                          static_cast<int>(std::trunc(titleHeight));
        // Both sides are integers, so the remainder is dropped: 500 free points for three bodies
        // give 166 each, and the rows cannot add up to more than the free height.
        h = free / n;
    }
    Heights heights{};
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = open[i] ? h : kClosedHeight;
    return heights;
}

// Looks at the open flag as well as the height, so a body closed since the heights were worked out
// gets the closed height at once.
double TimersAllLogic::rowHeight(int row, const Open& open, const Heights& heights) {
    if (isHeaderRow(row)) return kHeaderHeight;
    const auto i = static_cast<size_t>(timerOfRow(row));
    return open[i] ? heights[i] : kClosedHeight;
}

TimersAllLogic::Header TimersAllLogic::header(const WsTimerInfo& t, bool open) {
    Header h;
    const bool runs = timersAllRuns(t);
    h.length = h.times = h.stop = runs;
    // A stopwatch has no time left, and a step would turn its marker into a length of years.
    const bool stopwatch = t.seconds == WsTimerInfo::kCountUp;
    h.remains = runs && !stopwatch;
    // The steps are offered for a running timer with a single lap: a repeat of 2 or more hides
    // them.
    h.minusPlus = runs && t.repeat < 2 && !stopwatch;
    // A running timer shows its length under the number, so the number gives up the lower part of
    // the header; otherwise it takes the full height.
    h.numberHeight = runs ? 30 : kHeaderHeight;
    h.arrow = open ? "CArDown15Grey.png" : "CArRight15Grey.png";
    return h;
}

std::string TimersAllLogic::headerLength(const WsTimerInfo& t) {
    // Tested first because the stopwatch marker is not a real length and must not be formatted as
    // one.
    if (t.seconds == WsTimerInfo::kCountUp) return fnd::localized("Stopwatch");
    std::string text = WsUtils::strMSOfSeconds(t.seconds, false, 0, false);
    if (t.repeat >= 2) text = formatText("%@×%d", {text, std::to_string(t.repeat)});
    return text;
}

TimersAllLogic::Columns TimersAllLogic::columns(double scale, double elapsedX,
                                                std::int32_t repeat) {
    double w = kElapsedWidth;
    // The repeat count makes the length text longer, so the column widens by 40 points times the
    // scale. At scale 1.25 that adds 50, and the gap before the next column is 6 × 1.25 = 7.5,
    // rounded to 8.
    if (repeat >= 2) w = std::trunc(std::round(40 * scale) + w);
    const double x = std::trunc(elapsedX);
    return {x, w, std::trunc(std::round(6 * scale) + w + x)};
}

TimersAllLogic::Body TimersAllLogic::body(const WsTimerInfo& t, bool open, bool settings,
                                          double width, double height) {
    Body b;
    // A closed body keeps the defaults of Body, whatever the timer is doing.
    if (!open) return b;
    const bool runs = timersAllRuns(t);
    const bool roomy = height >= kRoomyBody;
    b.bigTime = b.pause = runs;
    b.gear = runs && roomy;
    b.lap = b.skip = runs && t.repeat >= 2;
    b.length = b.start = !runs;
    // A timer that is not running offers the volume directly, a running one after its settings are
    // opened. Neither does so in a body lower than kRoomyBody.
    b.volume = (!runs || settings) && roomy;
    b.pausePicture = t.isPaused() ? "BPicPlay.png" : "BPicPause.png";
    // Rounded to a whole number first, so a pause of 0.4 hides the word and 0.5 shows it.
    b.pauseWord = runs && std::llround(t.snapPause()) > 0;
    b.pausedLook = runs && t.isPaused();
    const double k = std::trunc(width) / 320;
    // Opening the settings of a running timer narrows the big time and fades it by half. At a
    // width of 375 the scale is 1.171875: a margin of 40 gives x 47 and width 281, a margin of 10
    // gives x 12 and width 352.
    const double m = runs && settings ? 40 : 10;
    b.bigX = std::round(m * k);
    b.bigWidth = std::round((320 - 2 * m) * k);
    b.bigAlpha = runs && settings ? 0.5 : 1.0;
    b.volumeWhite = runs;
    return b;
}

std::string TimersAllLogic::bigTime(const WsTimerInfo& t) {
    const auto shown = t.showElapsed ? TopMenuLogic::elapsedOf(t) : TopMenuLogic::remainsOf(t);
    return WsUtils::strMSOfSeconds(static_cast<double>(shown), true, 0, false);
}

// The same step has to go into the selected length, the starting rows and the row titles, or the
// picker would show one length and return another.
int TimersAllLogic::selectedSeconds(int minuteRow, int secondRow) {
    return TopMenuLogic::selectedSeconds(minuteRow, secondRow, kSecondStep);
}

std::vector<int> TimersAllLogic::lengthRows(const WsTimerInfo& t) {
    return TopMenuLogic::lengthRows(t, kSecondStep);
}

std::string TimersAllLogic::lengthRowTitle(int component, int row, int selectedSeconds,
                                           const TopMenuLogic::Units& units) {
    if (component == 1) return formatText(" %d %@", {std::to_string(kSecondStep * row), units.sec});
    return TopMenuLogic::lengthRowTitle(component, row, selectedSeconds, units);
}

// Finds the view's new y when the picker would cover the field, or nothing when the field is
// clear. With a view 800 points high the limit is 380: a field whose y adds up to 450 gives -70,
// one at 380 needs no move.
std::optional<double> TimersAllLogic::viewYAbovePicker(int slot, double fieldY, const Open& open,
                                                       const Heights& heights, double viewHeight) {
    // The picker and its bar take about 420 points from the bottom of the view.
    constexpr double kPickerReach = 420;
    double y = fieldY + kHeaderHeight;
    // Each earlier timer adds its header, and its body's height if open; the field's own header is
    // already in the starting sum.
    for (int j = 0; j < slot && j < kTimers; ++j) {
        y += kHeaderHeight;
        if (open[static_cast<size_t>(j)]) y += heights[static_cast<size_t>(j)];
    }
    const double limit = viewHeight - kPickerReach;
    if (y <= limit) return std::nullopt;
    return limit - y;
}

// The active state returns early with a picture and no text. The others share the first line, and
// a state without a case of its own shows just that line.
TimersAllLogic::HrStrip TimersAllLogic::hrStrip(HrState state) {
    HrStrip s;
    if (state == HrState::Active) {
        s.picture = "HrPink.png";
        s.pictureWidth = s.pictureHeight = 20;
        s.active = true;
        return s;
    }
    s.picture = "HrWhite.png";
    s.line1 = fnd::localized("hrNotMonitored");
    switch (state) {
        case HrState::Ready:
            // One line at the top, above the connect button.
            s.infoHeight = 20;
            s.connect = true;
            break;
        case HrState::Unsupported:
            s.line2 = fnd::localized("hrNotSupported");
            s.secondGrey = true;
            break;
        case HrState::PoweredOff:
            s.line2 = fnd::localized("hrPoweredOff");
            break;
        case HrState::Unauthorized:
            s.line2 = fnd::localized("hrUnauthorized");
            break;
        default:
            break;
    }
    return s;
}

// The order of the tests sets which state wins. An active monitor beats everything, and missing
// support is reported before the radio's state, so such a device is not described as merely
// switched off.
TimersAllLogic::HrState TimersAllLogic::hrStateOf(bool active, int btleSupport,
                                                  bt::ManagerState radio, int monitorState) {
    if (active) return HrState::Active;
    if (radio == bt::ManagerState::PoweredOn && monitorState == KVHRMonitor::Ready)
        return HrState::Ready;
    if (btleSupport == 1) return HrState::Unsupported;
    if (radio == bt::ManagerState::PoweredOff) return HrState::PoweredOff;
    if (radio == bt::ManagerState::Unauthorized) return HrState::Unauthorized;
    return HrState::Other;
}
