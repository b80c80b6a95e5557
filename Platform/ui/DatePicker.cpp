/*
 * Keeps a date or a count-down in seconds, turns finger movement on the wheels into new values,
 * and draws the rows. A lifted finger goes through endTracking to userStep, which has DateWheels
 * turn the value, rounds and limits it, and hands it to userPick or userPickCountDown, the two
 * places that send ValueChanged. Drawing uses the same stepping helpers as picking. The wheels are
 * rebuilt lazily, once mode, locale, interval or time zone no longer match.
 */
#include "Platform/ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/ui/DateWheels.h"
#include "Platform/ui/WheelLayout.h"

namespace ui {
namespace {

// Seconds between 1970-01-01 and 2001-01-01.
constexpr double kReferenceOffset = 978307200;
// The columns keep together in the middle of a wide picker.
constexpr double kWheelsWidth = 320;

}  // namespace

DatePicker::DatePicker() : Control(gfx::Rect{0, 0, 320, 216}) {}

DatePicker::DatePicker(const gfx::Rect& frame) : Control(frame) {}

void DatePicker::setMode(Mode m) {
    mode_ = m;
    setNeedsDisplay();
}

void DatePicker::setLocale(const std::string& identifier) {
    locale_ = identifier;
    setNeedsDisplay();
}

// The maximum is applied last, so it wins if the limits cross. The date is not rounded to the
// interval here; pickable does that when the wheels are drawn or turned.
void DatePicker::setDate(fnd::AbsTime date, bool) {
    if (min_) date = std::max(date, *min_);
    if (max_) date = std::min(date, *max_);
    date_ = date;
    setNeedsDisplay();
}

void DatePicker::setMinuteInterval(int minutes) {
    // The interval must divide 60 so that the minute rows are the same in each hour: 15 is kept, 7
    // becomes 1. It can't be 0, which the divisions by the step rely on.
    minuteInterval_ = (minutes >= 1 && minutes <= 30 && 60 % minutes == 0) ? minutes : 1;
    setNeedsDisplay();
}

void DatePicker::setCountDownDuration(double seconds) {
    // The wheel counts whole minutes of the interval, up to 23:59.
    double step = minuteInterval_ * 60.0;
    // A value past the end is stored as 86399, which is no whole minute: 100000 at interval 1
    // floors to 99960, is clamped, and reads as 23 h 59 min.
    countDown_ = std::clamp(std::floor(seconds / step) * step, 0.0, 86399.0);
    setNeedsDisplay();
}

void DatePicker::userPick(fnd::AbsTime date) {
    double step = minuteInterval_ * 60.0;
    // The wheels show whole minutes of the interval.
    date = std::floor(date / step) * step;
    // The limits come after the rounding, so with a minimum of 10:07 and a 15-minute interval a
    // pick of 10:07 floors to 10:00 and ends as 10:07.
    setDate(date);
    sendActions(ValueChanged);
}

void DatePicker::userPickCountDown(double seconds) {
    setCountDownDuration(seconds);
    sendActions(ValueChanged);
}

bool DatePicker::userStep(int component, int rows) {
    const DateWheels& w = wheels();
    if (component < 0 || component >= w.count()) return false;
    // Starts from the rounded and limited value that the wheels show, so that odd seconds in the
    // stored date don't count as a change.
    const double from = pickable(value());
    const double to = stepped(w, from, component, rows);
    if (to == from) return false;
    if (mode_ == Mode::CountDownTimer) {
        userPickCountDown(to);
    } else {
        userPick(to);
    }
    return true;
}

int DatePicker::componentAt(double x) const {
    return layout(wheels()).columnAt(x);
}

const DateWheels& DatePicker::wheels() const {
    const std::string locale = locale_.empty() ? fnd::Locale::current() : locale_;
    // An empty locale is resolved on each call, so a change of the current locale rebuilds the
    // wheels too. The returned reference holds only until the next rebuild.
    if (!wheels_ || !wheels_->fits(mode_, locale, minuteInterval_))
        wheels_ = std::make_shared<const DateWheels>(mode_, locale, minuteInterval_);
    return *wheels_;
}

WheelLayout DatePicker::layout(const DateWheels& wheels) const {
    const gfx::Rect b = bounds();
    return WheelLayout(b, WheelLayout::shared(b, wheels.weights(), kWheelsWidth));
}

double DatePicker::value() const {
    return mode_ == Mode::CountDownTimer ? countDown_ : date_;
}

double DatePicker::pickable(double value) const {
    const double step = minuteInterval_ * 60.0;
    value = std::floor(value / step) * step;
    if (mode_ == Mode::CountDownTimer) return std::clamp(value, 0.0, 86399.0);
    if (min_) value = std::max(value, *min_);
    if (max_) value = std::min(value, *max_);
    return value;
}

double DatePicker::stepped(const DateWheels& wheels, double from, int c, int rows) const {
    return pickable(wheels.step(from, c, rows));
}

DatePicker::RowTexts DatePicker::rowTexts(const DateWheels& wheels, double from, int c) const {
    RowTexts texts;
    const int middle = WheelLayout::kNeighbours;
    texts[middle] = wheels.text(from, c);
    for (int direction : {-1, 1}) {
        double last = from;
        // Each row counts from the starting value, not from the row before: from 31 January one
        // month on is the end of February, but two months on is 31 March. From day 30 of a 31-day
        // month the second row on is clamped to 31 again, so the loop stops and that slot stays
        // empty.
        for (int d = 1; d <= WheelLayout::kNeighbours; ++d) {
            // A row is shown while turning on to it still changes the value and the text.
            const double next = stepped(wheels, from, c, d * direction);
            std::string text = wheels.text(next, c);
            // The text is compared too because a limit can change the value but not the field:
            // with a maximum of 10:45, an hour on from 10:20 gives 10:45, still the same hour.
            if (next == last || text == texts[middle + (d - 1) * direction]) break;
            texts[middle + d * direction] = std::move(text);
            last = next;
        }
    }
    return texts;
}

bool DatePicker::beginTracking(const Touch& touch) {
    return finger_.land(layout(wheels()), touch.locationIn(*this));
}

bool DatePicker::continueTracking(const Touch& touch) {
    if (finger_.move(touch.locationIn(*this))) setNeedsDisplay();
    return true;
}

// A tap two rows on from day 30 of a 31-day month hits an empty slot and is dropped here; userStep
// alone would clamp it to 31. A drag skips that check and stops at the column's end.
void DatePicker::endTracking(const Touch& touch) {
    const auto turn = finger_.lift(touch.locationIn(*this));
    setNeedsDisplay();
    if (!turn) return;
    // Only a row that is drawn there can be tapped.
    if (turn->tapped &&
        !rowTexts(wheels(), pickable(value()), turn->column)[WheelLayout::kNeighbours + turn->rows])
        return;
    userStep(turn->column, turn->rows);
}

void DatePicker::cancelTracking() {
    finger_.cancel();
    setNeedsDisplay();
}

std::string DatePicker::shownText() const {
    if (mode_ == Mode::CountDownTimer) {
        int minutes = static_cast<int>(countDown_ / 60);
        return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
    }
    // Moves the date from the 2001 epoch to the 1970 one that localtime_r expects.
    std::time_t t = static_cast<std::time_t>(date_ + kReferenceOffset);
    std::tm tm{};
    localtime_r(&t, &tm);
    const char* format = mode_ == Mode::Time   ? "%H:%M"
                         : mode_ == Mode::Date ? "%Y-%m-%d"
                                               : "%Y-%m-%d %H:%M";
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

void DatePicker::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const DateWheels& w = wheels();
    const WheelLayout columns = layout(w);
    columns.drawGround(canvas);
    double shown = pickable(value());
    // During a drag the rows show the value the turn would give, while the stored value stays as
    // it is until endTracking.
    if (const auto turn = finger_.dragTurn()) shown = stepped(w, shown, turn->column, turn->rows);
    for (int c = 0; c < columns.columnCount(); ++c) {
        const RowTexts texts = rowTexts(w, shown, c);
        for (int d = -WheelLayout::kNeighbours; d <= WheelLayout::kNeighbours; ++d) {
            if (const auto& text = texts[WheelLayout::kNeighbours + d])
                columns.drawRow(canvas, c, d, *text);
        }
    }
    columns.drawBand(canvas);
}

std::string DatePicker::describe() const {
    return shownText();
}

}  // namespace ui
