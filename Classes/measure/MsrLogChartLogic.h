#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/data/HistoryChartTimes.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/measure/MsrHistoryLogic.h"
#include "Classes/ui/GraphPoint.h"

// The rules of one measurement's chart: the period shown (all values or the last three years, a
// year, 90 or 30 days, remembered for the next chart), its ticks and labels, the points of the
// side shown (with the value before the period that lets the line enter from the left), and the
// side's goal in the units shown. Only the last year is read until "all" is asked for. No views.
class MsrLogChartLogic : public MsrHistoryLogic {
  public:
    struct Chart {
        std::vector<double> ticks;
        double tmMin = 0, tmMax = 0;
        GraphSeries points;
        std::string xLblFormat;
        MsrGoalStruct goal;
    };

    MsrLogChartLogic(const KVScreenContext& context, int msrIdn, int side);

    int period() const { return period_; }
    bool limit3Y() const { return times_.limit3Y(); }
    const HistoryChartTimes& times() const { return times_; }
    // The values read reach back to the first one.
    bool maxRawLog() const { return maxRawLog_; }

    // Reads the values again (new health-store values) for the period shown.
    void load();
    // Reads the older values the first time "all" is chosen; remembered for the next chart.
    void switchPeriod(int period);
    void switchSide(int side);
    Chart build(bool looseGrid) const;

    // nullopt: the chart's own text; "" no label.
    std::optional<std::string> xLabel(double time) const;
    // Values without unit lose their decimals above 1000.
    std::string yLabel(double value) const;

  private:
    const MsrLog& currentLog() const;

    HistoryChartTimes times_;
    int period_ = 0;
    bool maxRawLog_ = false;
    MsrLog rawL_, rawR_, rawA_;
};
