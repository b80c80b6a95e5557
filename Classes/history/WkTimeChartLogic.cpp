/*
 * Turns the log's session headers into up to three series of daily points for the chosen period
 * and data type. loadIfNeeded() reads the headers once, switchPeriod() adds the older ones when
 * the whole log is first wanted, and build() merges them into days and picks the points. All of
 * this relies on rawLog_ running oldest first.
 */
#include "Classes/history/WkTimeChartLogic.h"

#include <algorithm>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/HistorySelection.h"
#include "Classes/history/WkTimeValues.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr double kDay = 86400;
constexpr int kLiftedWeight = 2;

// The open file's exercise log; none before a user file is open.
LogStore* chartLog(const KVScreenContext& ctx) {
    KVModel* kv = ctx.data.kv();
    return kv ? &kv->log() : nullptr;
}

}  // namespace

WkTimeChartLogic::WkTimeChartLogic(const KVScreenContext& context, int dataType)
    : ctx_(context), dataType_(dataType), times_(fnd::mainLoop().now(), chartLog(context)) {
    // A stored period outside 0 to 3 is brought to the nearest end, so 7 becomes 3.
    period_ = std::clamp(ctx_.open.history.state().lastExHistoryChartPeriod, 0, 3);
}

void WkTimeChartLogic::loadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    // Period 0 needs the whole log; the others start from the last year, so switching among them
    // reads nothing more.
    maxRawLog_ = period_ == 0;
    rawLog_ = kv->log().exlogELDayHdrsFromDate(maxRawLog_ ? times_.tmFirst() : times_.tmYearAgo(),
                                               times_.tmMax());
    wgtunit_ = MsrProfile::defMetricOrImperial(kv->measurements(), ctx_.ui.lang());
}

void WkTimeChartLogic::switchPeriod(int period) {
    period_ = std::clamp(period, 0, 3);
    KVModel* kv = ctx_.data.kv();
    if (period_ == 0 && !maxRawLog_ && loaded_ && kv) {
        // Stops one second before the loaded part begins, so the two ranges do not overlap. The
        // older headers go in front to keep the order by date.
        auto older = kv->log().exlogELDayHdrsFromDate(times_.tmFirst(), times_.tmYearAgo() - 1);
        older.insert(older.end(), rawLog_.begin(), rawLog_.end());
        rawLog_ = std::move(older);
        maxRawLog_ = true;
    }
    historySelection(ctx_.open.history).lastExHistoryChartPeriod = period_;
}

std::vector<std::string> WkTimeChartLogic::legendNames() const {
    return WkTimeValues::legendNames(dataType_, wgtunit_);
}

// Adds later sessions of a day into its first one and closes the gaps in place; `kept` is the last
// day retained. Running it again changes nothing, as each day then has one entry.
void WkTimeChartLogic::mergeDays() {
    size_t kept = 0;
    for (size_t i = 1; i < rawLog_.size(); ++i) {
        ELDay& day = *rawLog_[kept];
        const ELDay& next = *rawLog_[i];
        // The cheap test on the gap spares most date conversions, but does not decide alone: 23:00
        // and 07:00 are 8 hours apart, yet on different days.
        if (next.date - day.date < kDay &&
            WsUtils::dateRemoveTime(next.date) == WsUtils::dateRemoveTime(day.date)) {
            day.ttltm += next.ttltm;
            day.cartm += next.cartm;
            day.ttlcal += next.ttlcal;
            day.carcal += next.carcal;
            day.ttlwgt += next.ttlwgt;
            continue;
        }
        if (++kept != i) rawLog_[kept] = rawLog_[i];
    }
    // An empty log is left alone, since resizing it to 1 would add a null entry.
    if (!rawLog_.empty()) rawLog_.resize(kept + 1);
}

WkTimeChartLogic::Chart WkTimeChartLogic::build(bool looseGrid) {
    mergeDays();
    Chart chart;
    chart.ticks = times_.ticks(period_, looseGrid);
    chart.tmMin = times_.tmMin(period_);
    chart.tmMax = times_.tmMax();
    chart.xLblFormat = times_.xLblFormat(period_, looseGrid);

    // Lifted weight has no cardio part: its rest would only repeat the total.
    const int seriesCount = dataType_ == kLiftedWeight ? 1 : 3;
    std::array<std::vector<GraphPoint>, 3> points;
    std::array<std::optional<GraphPoint>, 3> lead;
    for (const auto& day : rawLog_) {
        // Later days can only be further out, so the loop may stop here; tmMax itself is excluded.
        if (day->date >= chart.tmMax) break;
        const double total = WkTimeValues::ttlVal(*day, dataType_, wgtunit_);
        const double cardio = WkTimeValues::carVal(*day, dataType_);
        const double values[3] = {total, cardio, total - cardio};
        for (int s = 0; s < seriesCount; ++s) {
            // A day without a value gives no point, so a line runs straight on to the next day
            // that has one.
            if (values[s] <= 0) continue;
            const GraphPoint point{day->date, values[s]};
            // Each earlier day overwrites the one before, which leaves the last point ahead of the
            // visible range.
            if (day->date < chart.tmMin)
                lead[s] = point;
            else
                points[s].push_back(point);
        }
    }
    for (int s = 0; s < 3; ++s) {
        // That point lets the line enter from the left edge; a series with nothing in range stays
        // empty.
        if (!points[s].empty() && lead[s]) points[s].insert(points[s].begin(), *lead[s]);
        chart.series[s] = std::make_shared<const std::vector<GraphPoint>>(std::move(points[s]));
    }
    return chart;
}

std::string WkTimeChartLogic::yLabel(double value) const {
    // Times as the table and every other screen write them: two lines of the grid never read
    // alike.
    return WkTimeValues::text(value, dataType_);
}
