/*
 * Reads a measurement's log for left, right and average, and turns the part inside the chosen
 * period into points, ticks and a goal in the units shown. load and switchPeriod fill the three
 * raw logs, in stored units; build only filters and converts them, so changing side or units needs
 * no new reading. The logs must run from old to new, as build relies on that order.
 */
#include "Classes/measure/MsrLogChartLogic.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Classes/context/KVAppData.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/measure/MeasureSelection.h"
#include "Classes/measure/MsrDisplay.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr double kMsrChartLargeLabel = 1000;

double msrChartFirstDate(const KVScreenContext& ctx, int idn) {
    KVModel* kv = ctx.data.kv();
    return kv ? kv->measurements().msrlogFirstDateForMsr(idn) : 0;
}

}  // namespace

MsrLogChartLogic::MsrLogChartLogic(const KVScreenContext& context, int msrIdn, int side)
    : MsrHistoryLogic(context, msrIdn, side),
      times_(fnd::mainLoop().now(), msrChartFirstDate(context, msrIdn)) {
    // The remembered period has to be set before load, which decides by it how far back to read.
    period_ = std::clamp(ctx_.open.measure.state().lastMsrHistoryChartPeriod, 0, 3);
    load();
}

const MsrLog& MsrLogChartLogic::currentLog() const {
    return side_ == kAverage ? rawA_ : side_ == kRight ? rawR_ : rawL_;
}

void MsrLogChartLogic::load() {
    KVModel* kv = ctx_.data.kv();
    rawL_.clear();
    rawR_.clear();
    rawA_.clear();
    maxRawLog_ = period_ == 0;
    if (!kv) return;
    const double from = maxRawLog_ ? times_.tmFirst() : times_.tmYearAgo();
    kv->measurements().msrlog(msrIdn_, from, times_.tmMax(), rawL_, &rawR_, &rawA_);
}

void MsrLogChartLogic::switchPeriod(int period) {
    KVModel* kv = ctx_.data.kv();
    period_ = std::clamp(period, 0, 3);
    // Just the missing older part is read. It ends one before tmYearAgo, where the loaded part
    // begins, so no entry is taken twice.
    if (period_ == 0 && !maxRawLog_ && kv) {
        MsrLog olderL, olderR, olderA;
        kv->measurements().msrlog(msrIdn_, times_.tmFirst(), times_.tmYearAgo() - 1, olderL,
                                  &olderR, &olderA);
        for (auto [older, recent] :
             {std::pair{&olderL, &rawL_}, std::pair{&olderR, &rawR_}, std::pair{&olderA, &rawA_}}) {
            // The recent entries go behind the older ones, which keeps the date order that build
            // needs.
            older->insert(older->end(), recent->begin(), recent->end());
            *recent = std::move(*older);
        }
        // Stays set when a shorter period is chosen later: the longer log is kept and build leaves
        // out what is too old. Only load sets it back.
        maxRawLog_ = true;
    }
    measureSelection(ctx_.open.measure).lastMsrHistoryChartPeriod = period_;
}

void MsrLogChartLogic::switchSide(int side) {
    if (hasSides_) side_ = std::clamp(side, 0, 2);
}

MsrLogChartLogic::Chart MsrLogChartLogic::build(bool looseGrid) const {
    Chart chart;
    chart.tmMin = times_.tmMin(period_);
    chart.tmMax = times_.tmMax();
    chart.ticks = times_.ticks(period_, looseGrid);
    chart.xLblFormat = times_.xLblFormat(period_, looseGrid);

    const auto& log = currentLog();
    auto points = std::make_shared<std::vector<GraphPoint>>();
    const DatedVals* before = nullptr;
    // With tmMin 30, tmMax 50 and entries dated 10, 20, 40 and 50, the points are 20 and 40: 20 is
    // the last one before the period, and tmMax itself is excluded. If no entry falls inside the
    // period, the series stays empty, even when earlier values exist.
    for (const auto& entry : log) {
        if (entry.date < chart.tmMin) {
            before = &entry;
            continue;
        }
        if (entry.date >= chart.tmMax) continue;
        // The line enters from the left edge, from the last value before the period.
        if (before && points->empty())
            points->push_back({before->date, converted(before->getVals()[1])});
        points->push_back({entry.date, converted(entry.getVals()[1])});
    }
    chart.points = std::move(points);

    // The goal lines are those of the header's goal, the average side's included.
    if (const auto goal = goalOfSide()) {
        chart.goal = *goal;
        // Each pair points into chart.goal, so the conversion changes the chart's own copy. A
        // value whose date is 0 is left unconverted.
        for (auto [val, dt] : {std::pair{&chart.goal.startval, chart.goal.startdt},
                               std::pair{&chart.goal.shortval, chart.goal.shortdt},
                               std::pair{&chart.goal.longval, chart.goal.longdt}})
            if (dt != 0) *val = converted(*val);
    }
    return chart;
}

std::optional<std::string> MsrLogChartLogic::xLabel(double time) const {
    return times_.xLabel(period_, time);
}

std::string MsrLogChartLogic::yLabel(double value) const {
    // The limit itself keeps its decimals: for type 5, 1000 is written with decimals_ and 1000.5
    // with none. Other types keep theirs at any size.
    const bool large = msrType_ == 5 && value > kMsrChartLargeLabel;
    return CellNumber::fixed(value, large ? 0 : decimals_);
}
