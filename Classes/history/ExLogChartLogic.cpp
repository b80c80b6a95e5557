#include "Classes/history/ExLogChartLogic.h"

#include <algorithm>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVAppState.h"
#include "Classes/shell/KVPrefsStruct.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"

namespace {

using Unit = fnd::Calendar::Unit;

constexpr double k90Days = 7776000;
constexpr double k30Days = 2592000;

double firstOfMonth(const fnd::Calendar& cal, double t, int addYears = 0) {
    auto c = cal.components(t);
    fnd::DateComponents d;
    d.year = c.year + addYears;
    d.month = addYears != 0 ? 1 : c.month;
    d.day = 1;
    return cal.date(d);
}

}  // namespace

ExLogChartLogic::ExLogChartLogic(const KVScreenContext& context)
    : ctx_(context), header_(context, ExHistoryHeaderLogic::Settings::chart()) {
    period_ = std::clamp(ctx_.data.state().lastExHistoryChartPeriod, 0, 3);
    const fnd::Calendar cal = fnd::Calendar::current();
    const double now = fnd::mainLoop().now();
    tmToday_ = cal.startOfDay(now);
    tmMax_ = cal.startOfNextDay(now) - 1;
    tmYearAgo_ = cal.adding(tmToday_, Unit::Year, -1);
    header_.setReferenceDay(tmToday_);
}

void ExLogChartLogic::loadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    const fnd::Calendar cal = fnd::Calendar::current();
    const double threeYears = cal.adding(tmToday_, Unit::Year, -3);
    KVModel* kv = ctx_.data.kv();
    const double first = kv ? kv->exlogFirstDate() : 0;
    limit3Y_ = first == 0 || first >= threeYears;
    tmFirst_ = limit3Y_ ? threeYears : first;
    const auto& ex = header_.exercise();
    if (!kv || !ex) return;
    maxRawLog_ = period_ == 0;
    rawLog_ = kv->exlogELMoveHdrsForEx(ex, maxRawLog_ ? tmFirst_ : tmYearAgo_, tmMax_);
    MoveStats::aggregateELMoves(rawLog_);
}

void ExLogChartLogic::switchPeriod(int period) {
    period_ = std::clamp(period, 0, 3);
    KVModel* kv = ctx_.data.kv();
    const auto& ex = header_.exercise();
    if (period_ == 0 && !maxRawLog_ && loaded_ && kv && ex) {
        auto older = kv->exlogELMoveHdrsForEx(ex, tmFirst_, tmYearAgo_ - 1);
        older.insert(older.end(), rawLog_.begin(), rawLog_.end());
        MoveStats::aggregateELMoves(older);
        rawLog_ = std::move(older);
        maxRawLog_ = true;
    }
    ctx_.data.state().lastExHistoryChartPeriod = period_;
}

ExLogChartLogic::Chart ExLogChartLogic::build(bool looseGrid) {
    Chart chart;
    const fnd::Calendar cal = fnd::Calendar::current();
    Unit unit = Unit::Month;
    int step = 1;
    double anchor = firstOfMonth(cal, tmToday_);
    switch (period_) {
        case 0:
            tmMin_ = tmFirst_;
            step = limit3Y_ ? (looseGrid ? 6 : 3) : (looseGrid ? 12 : 6);
            if (!limit3Y_) anchor = firstOfMonth(cal, tmToday_, 1);
            break;
        case 1:
            tmMin_ = tmYearAgo_;
            step = looseGrid ? 3 : 1;
            break;
        case 2:
            tmMin_ = tmToday_ - k90Days;
            if (!looseGrid) {
                unit = Unit::Day;
                step = 7;
            }
            break;
        default: {
            tmMin_ = tmToday_ - k30Days;
            unit = Unit::Day;
            step = looseGrid ? 7 : 1;
            // The first day of this week.
            const int weekday = cal.components(tmToday_).weekday;
            anchor = cal.adding(tmToday_, Unit::Day, -((weekday - cal.firstWeekday() + 7) % 7));
            break;
        }
    }
    double tick = anchor;
    for (double next = cal.adding(tick, unit, step); next < tmToday_;
         next = cal.adding(tick, unit, step))
        tick = next;
    for (; tick > tmMin_; tick = cal.adding(tick, unit, -step)) chart.ticks.push_back(tick);

    // The moves of the period, led in by the last one before it so that the line enters.
    const int stats = header_.statsType();
    std::shared_ptr<WMove> lead;
    size_t first = rawLog_.size(), end = rawLog_.size();
    for (size_t i = 0; i < rawLog_.size(); ++i) {
        const WMove& m = *rawLog_[i];
        if (m.date >= tmMax_) {
            end = i;
            break;
        }
        if (m.date >= tmMin_) {
            first = std::min(first, i);
            continue;
        }
        if (stats > 3 || header_.value(m) != 0) lead = rawLog_[i];
    }
    auto points = std::make_shared<std::vector<GraphPoint>>();
    bool warn = false;
    if (first < end) {
        if (lead) points->push_back({lead->date, header_.value(*lead, &warn)});
        for (size_t i = first; i < end; ++i)
            points->push_back({rawLog_[i]->date, header_.value(*rawLog_[i], &warn)});
    }
    minDataY_ = maxDataY_ = 0;
    for (size_t i = 0; i < points->size(); ++i) {
        const double y = (*points)[i].y;
        minDataY_ = i == 0 ? y : std::min(minDataY_, y);
        maxDataY_ = i == 0 ? y : std::max(maxDataY_, y);
    }
    if (warn && !didWarn1RM0_) {
        didWarn1RM0_ = true;
        chart.warn1RM0 = true;
    }

    chart.tmMin = tmMin_;
    chart.tmMax = tmMax_;
    chart.points = std::move(points);
    chart.skipZeros = stats < 4;
    if (period_ == 1 || (period_ == 0 && limit3Y_))
        chart.xLblFormat = "yy-M";
    else if (period_ == 0)
        chart.xLblFormat = "yyyy";
    else
        chart.xLblFormat = period_ == 3 && !looseGrid ? "d" : "M/d";
    if (const MsrGoalStruct* goal = header_.goalRecord()) {
        chart.goal = *goal;
        const int kind = header_.msrType(), units = header_.selectedUnits();
        for (auto [val, dt] : {std::pair{&chart.goal.startval, goal->startdt},
                               std::pair{&chart.goal.shortval, goal->shortdt},
                               std::pair{&chart.goal.longval, goal->longdt}})
            if (dt != 0) *val = Msr::metricVal(*val, kind, units);
    }
    return chart;
}

std::optional<std::string> ExLogChartLogic::xLabel(double time) const {
    if (period_ != 0 || limit3Y_) return std::nullopt;
    if (fnd::Calendar::current().components(time).month == 1) return std::nullopt;
    return std::string();
}

std::string ExLogChartLogic::yLabel(double value) const {
    const double span = maxDataY_ - minDataY_;
    if (ExHistoryHeaderLogic::isTimeStats(header_.statsType()) && header_.exTmType() != 1 &&
        span >= 5)
        return WsUtils::strHMOfSeconds(value, true, false);
    return header_.valueText(value, false, span);
}

std::string ExLogChartLogic::warn1RM0Text() const {
    return formatText(fnd::localized("msr1RM0Warn"),
                      {std::to_string(ctx_.data.prefsRef().ormMaxReps)});
}

std::optional<std::string> ExLogChartLogic::bdyPcntHint() const {
    const auto& ex = header_.exercise();
    const int stats = header_.statsType();
    const bool counted = stats == 0 || stats == 2 || stats == 4 || stats == 5 || stats == 6;
    if (!ex || !(ex->logvals & (2048 | 4096)) || ex->bdyPcnt == 0 || !counted) return std::nullopt;
    return formatText(fnd::localized("ex1RMBdyPcnt+Wgt"), {std::to_string(ex->bdyPcnt)});
}
