#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/HistoryChartTimes.h"
#include "Classes/ui/GraphPoint.h"

class ELDay;

// The rules of the workout totals chart: the sessions of the log merged per calendar day, and
// per day the total, the cardio part and the rest of one data type as three series over one of
// four periods, each led in by its last value before the period. No views.
class WkTimeChartLogic {
  public:
    struct Chart {
        std::vector<double> ticks;
        double tmMin = 0, tmMax = 0;
        // Total, cardio part, total less cardio.
        std::array<GraphSeries, 3> series;
        std::string xLblFormat;
    };

    WkTimeChartLogic(const KVScreenContext& context, int dataType);

    int dataType() const { return dataType_; }
    void setDataType(int dataType) { dataType_ = dataType; }
    int wgtunit() const { return wgtunit_; }
    int period() const { return period_; }
    const HistoryChartTimes& times() const { return times_; }
    bool maxRawLog() const { return maxRawLog_; }
    const std::vector<std::shared_ptr<ELDay>>& rawLog() const { return rawLog_; }
    std::vector<std::string> legendNames() const;

    // Reads the sessions of the period's reach, once.
    void loadIfNeeded();
    // Reads the older sessions the first time the whole log is asked for; kept as the
    // application's last chart period, which the exercise history shares.
    void switchPeriod(int period);
    // Merges the sessions of one day for good, then builds the series.
    Chart build(bool looseGrid);

    std::optional<std::string> xLabel(double time) const { return times_.xLabel(period_, time); }
    std::string yLabel(double value) const;

  private:
    void mergeDays();

    KVScreenContext ctx_;
    int dataType_ = 0;
    int wgtunit_ = 1;
    int period_ = 0;
    bool loaded_ = false;
    bool maxRawLog_ = false;
    HistoryChartTimes times_;
    std::vector<std::shared_ptr<ELDay>> rawLog_;
};
