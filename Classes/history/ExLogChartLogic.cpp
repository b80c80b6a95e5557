/*
 * Holds the merged moves of one exercise and turns them into the ticks, points and goal of the
 * chosen period. Loading reads either the last year or the whole log, and switching to the whole
 * log later adds the older part in front. Each build picks the period's moves from that list and
 * stores their value range, which the y labels use afterwards. The list must stay in order of
 * date, because build stops at the first move past the end.
 */
#include "Classes/history/ExLogChartLogic.h"

#include <algorithm>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/HistorySelection.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"

namespace {

// The open file's exercise log; none before a user file is open.
LogStore* chartLog(const KVScreenContext& ctx) {
    KVModel* kv = ctx.data.kv();
    return kv ? &kv->log() : nullptr;
}

}  // namespace

// The clock is read once here, so the limits of the periods do not move while the screen is open.
ExLogChartLogic::ExLogChartLogic(const KVScreenContext& context, std::shared_ptr<Exercise> exercise)
    : ctx_(context),
      header_(context, std::move(exercise), ExHistoryHeaderLogic::Settings::chart()),
      times_(fnd::mainLoop().now(), chartLog(context)) {
    // The stored period comes from an earlier screen and is limited to the four known ones.
    period_ = std::clamp(ctx_.open.history.state().lastExHistoryChartPeriod, 0, 3);
    header_.setReferenceDay(times_.tmToday());
}

void ExLogChartLogic::loadIfNeeded() {
    if (loaded_) return;
    // Set before the checks, so a first call without a model or exercise also counts as the one
    // load.
    loaded_ = true;
    KVModel* kv = ctx_.data.kv();
    const auto& ex = header_.exercise();
    if (!kv || !ex) return;
    maxRawLog_ = period_ == 0;
    rawLog_ = kv->log().exlogELMoveHdrsForEx(ex, maxRawLog_ ? times_.tmFirst() : times_.tmYearAgo(),
                                             times_.tmMax());
    MoveStats::aggregateELMoves(rawLog_);
}

void ExLogChartLogic::switchPeriod(int period) {
    period_ = std::clamp(period, 0, 3);
    KVModel* kv = ctx_.data.kv();
    const auto& ex = header_.exercise();
    // Needed only when a year was loaded so far. Before loading, the new period alone is enough,
    // as loadIfNeeded then reads the whole log itself.
    if (period_ == 0 && !maxRawLog_ && loaded_ && kv && ex) {
        // The range ends just before tmYearAgo, where the first read began, so no move is read
        // twice. The older moves go in front to keep the order.
        auto older = kv->log().exlogELMoveHdrsForEx(ex, times_.tmFirst(), times_.tmYearAgo() - 1);
        older.insert(older.end(), rawLog_.begin(), rawLog_.end());
        MoveStats::aggregateELMoves(older);
        rawLog_ = std::move(older);
        maxRawLog_ = true;
    }
    historySelection(ctx_.open.history).lastExHistoryChartPeriod = period_;
}

ExLogChartLogic::Chart ExLogChartLogic::build(bool looseGrid) {
    Chart chart;
    chart.ticks = times_.ticks(period_, looseGrid);
    const double tmMin = times_.tmMin(period_), tmMax = times_.tmMax();

    // The moves of the period, led in by the last one before it so that the line enters.
    const int stats = header_.statsType();
    std::shared_ptr<WMove> lead;
    // Both start at the list's size, which means that no move lies in the period. With dates 10,
    // 20, 30 and 40 and a period from 25 up to 40, the lead is 20, `first` is 2 and `end` is 3.
    size_t first = rawLog_.size(), end = rawLog_.size();
    for (size_t i = 0; i < rawLog_.size(); ++i) {
        const WMove& m = *rawLog_[i];
        if (m.date >= tmMax) {
            end = i;
            break;
        }
        if (m.date >= tmMin) {
            first = std::min(first, i);
            continue;
        }
        // Statistics 0 to 3 leave zeros out of the line, so a move of value 0 cannot lead it in
        // and the last one with a value is kept.
        if (stats > 3 || header_.value(m) != 0) lead = rawLog_[i];
    }
    auto points = std::make_shared<std::vector<GraphPoint>>();
    bool warn = false;
    // The lead is added only when the period has a move of its own; otherwise the series stays
    // empty.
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

    chart.tmMin = tmMin;
    chart.tmMax = tmMax;
    chart.points = std::move(points);
    chart.skipZeros = stats < 4;
    chart.xLblFormat = times_.xLblFormat(period_, looseGrid);
    if (const MsrGoalStruct* goal = header_.goalRecord()) {
        chart.goal = *goal;
        const int kind = header_.msrType(), units = header_.selectedUnits();
        // The goal was copied, so the header's record keeps its values. Only the parts with a date
        // are converted.
        for (auto [val, dt] : {std::pair{&chart.goal.startval, goal->startdt},
                               std::pair{&chart.goal.shortval, goal->shortdt},
                               std::pair{&chart.goal.longval, goal->longdt}})
            if (dt != 0) *val = Msr::metricVal(*val, kind, units);
    }
    return chart;
}

std::optional<std::string> ExLogChartLogic::xLabel(double time) const {
    return times_.xLabel(period_, time);
}

std::string ExLogChartLogic::yLabel(double value) const {
    // A narrow range needs finer labels than the clock form: 60 to 90 seconds uses the clock,
    // while 60 to 62 goes to valueText with its span of 2.
    const double span = maxDataY_ - minDataY_;
    if (ExHistoryHeaderLogic::isTimeStats(header_.statsType()) && header_.exTmType() != 1 &&
        span >= 5)
        return WsUtils::strClockOfSeconds(value);
    return header_.valueText(value, span);
}

std::string ExLogChartLogic::warn1RM0Text() const {
    return formatText(fnd::localized("msr1RM0Warn"),
                      {std::to_string(ctx_.data.prefsRef().ormMaxReps)});
}

std::optional<std::string> ExLogChartLogic::bdyPcntHint() const {
    const auto& ex = header_.exercise();
    const int stats = header_.statsType();
    // Only these statistics get the hint, and only when the exercise logs body weight with a share
    // other than 0.
    const bool counted = stats == 0 || stats == 2 || stats == 4 || stats == 5 || stats == 6;
    if (!ex || !(ex->logvals & LogVal::Body) || ex->bdyPcnt == 0 || !counted) return std::nullopt;
    return formatText(fnd::localized("ex1RMBdyPcnt+Wgt"), {std::to_string(ex->bdyPcnt)});
}
