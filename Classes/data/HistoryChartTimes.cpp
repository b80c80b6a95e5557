/*
 * Works out the start, end, grid ticks and label formats for charts of logged history. The
 * constructor fixes the day bounds and decides whether the whole-log period shows three years or
 * the real log; tmMin, ticks and the label methods all follow that decision. The bounds are not
 * refreshed, so a new day needs a new object.
 */
#include "Classes/data/HistoryChartTimes.h"

#include <algorithm>
#include <cmath>

#include "Classes/data/LogStore.h"
#include "Platform/foundation/Calendar.h"

namespace {

using HctUnit = fnd::Calendar::Unit;

// Lengths in seconds, 90 × 86400 and 30 × 86400, subtracted directly rather than through the
// calendar.
constexpr double kHct90Days = 7776000;
constexpr double kHct30Days = 2592000;
constexpr int kHctLongestYears = 100;

double hctFirstOfMonth(const fnd::Calendar& cal, double t) {
    const auto c = cal.components(t);
    fnd::DateComponents d;
    d.year = c.year;
    d.month = c.month;
    d.day = 1;
    return cal.date(d);
}

double hctNewYear(const fnd::Calendar& cal, double t) {
    fnd::DateComponents d;
    d.year = cal.components(t).year + 1;
    return cal.date(d);
}

}  // namespace

HistoryChartTimes::HistoryChartTimes(double now, LogStore* log)
    : HistoryChartTimes(now, log ? log->exlogFirstDate() : 0) {}

HistoryChartTimes::HistoryChartTimes(double now, double first) {
    const fnd::Calendar cal = fnd::Calendar::current();
    tmToday_ = cal.startOfDay(now);
    // One second before the next day starts, taken from the calendar so that days of 23 or 25
    // hours end correctly.
    tmMax_ = cal.startOfNextDay(now) - 1;
    tmYearAgo_ = cal.adding(tmToday_, HctUnit::Year, -1);
    const double threeYears = cal.adding(tmToday_, HctUnit::Year, -3);
    // A first date no person logs (a received file's -1e308 or NaN) would give the whole log an
    // axis of countless ticks: it starts a century ago at the earliest.
    const double century = cal.adding(tmToday_, HctUnit::Year, -kHctLongestYears);
    // Has to come before the clamp: std::max compares with <, which is false for NaN, so NaN would
    // pass through it.
    if (!std::isfinite(first)) first = 0;
    if (first != 0) first = std::max(first, century);
    // A log begun two months ago gets the three-year axis; one begun ten years ago starts at its
    // own first date.
    limit3Y_ = first == 0 || first >= threeYears;
    tmFirst_ = limit3Y_ ? threeYears : first;
}

double HistoryChartTimes::tmMin(int period) const {
    switch (period) {
        case 0:
            return tmFirst_;
        case 1:
            return tmYearAgo_;
        case 2:
            return tmToday_ - kHct90Days;
        default:
            return tmToday_ - kHct30Days;
    }
}

// Picks a unit, a step and an anchor, moves the anchor forward to the last step before today, then
// walks back to the period's start, which is itself excluded.
std::vector<double> HistoryChartTimes::ticks(int period, bool looseGrid) const {
    const fnd::Calendar cal = fnd::Calendar::current();
    HctUnit unit = HctUnit::Month;
    int step = 1;
    double anchor = hctFirstOfMonth(cal, tmToday_);
    switch (period) {
        case 0:
            step = limit3Y_ ? (looseGrid ? 6 : 3) : (looseGrid ? 12 : 6);
            // Counting back from the next New Year in steps of 6 or 12 months makes the ticks hit
            // every January, the ones xLabel leaves labelled. The first tick can therefore lie
            // after today.
            if (!limit3Y_) anchor = hctNewYear(cal, tmToday_);
            break;
        case 1:
            step = looseGrid ? 3 : 1;
            break;
        case 2:
            if (!looseGrid) {
                unit = HctUnit::Day;
                step = 7;
            }
            break;
        default: {
            unit = HctUnit::Day;
            step = looseGrid ? 7 : 1;
            // Weekly ticks fall on the first day of the week.
            const int weekday = cal.components(tmToday_).weekday;
            // The added 7 keeps the remainder from going negative: weekday 1 with a week starting
            // on 2 goes back (1 - 2 + 7) % 7 = 6 days.
            anchor = cal.adding(tmToday_, HctUnit::Day, -((weekday - cal.firstWeekday() + 7) % 7));
            break;
        }
    }
    double tick = anchor;
    // With weekly steps from the 1st and today the 20th, this stops at the 15th, as the 22nd is
    // not before today.
    for (double next = cal.adding(tick, unit, step); next < tmToday_;
         next = cal.adding(tick, unit, step))
        tick = next;
    std::vector<double> ticks;
    const double start = tmMin(period);
    for (; tick > start; tick = cal.adding(tick, unit, -step)) ticks.push_back(tick);
    return ticks;
}

std::string HistoryChartTimes::xLblFormat(int period, bool looseGrid) const {
    if (period == 1 || (period == 0 && limit3Y_)) return "yyM";
    if (period == 0) return "y";
    return period == 3 && !looseGrid ? "d" : "Md";
}

// On a log longer than three years a July tick returns an empty label, while a January tick
// returns nullopt and shows its year.
std::optional<std::string> HistoryChartTimes::xLabel(int period, double time) const {
    if (period != 0 || limit3Y_) return std::nullopt;
    if (fnd::Calendar::current().components(time).month == 1) return std::nullopt;
    return std::string();
}
