#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/data/HistoryChartTimes.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/history/ExHistoryHeaderLogic.h"
#include "Classes/ui/GraphPoint.h"

class WMove;

// The rules of one exercise's history as a chart: the moves of the log merged per session,
// read for the last year or, for the whole log, back to its start (at most three years while
// the log is younger); the ticks, points and goal of one of four periods; the axis labels and
// the hints. No views.
class ExLogChartLogic {
  public:
    // What the chart view is given.
    struct Chart {
        std::vector<double> ticks;
        double tmMin = 0, tmMax = 0;
        GraphSeries points;
        bool skipZeros = false;
        std::string xLblFormat;
        MsrGoalStruct goal;
        // The hint about estimated maximums of 0 is due (once per screen).
        bool warn1RM0 = false;
    };

    ExLogChartLogic(const KVScreenContext& context, std::shared_ptr<Exercise> exercise);

    ExHistoryHeaderLogic& header() { return header_; }
    const ExHistoryHeaderLogic& header() const { return header_; }
    int period() const { return period_; }
    bool limit3Y() const { return times_.limit3Y(); }
    bool loaded() const { return loaded_; }
    bool maxRawLog() const { return maxRawLog_; }
    double tmFirst() const { return times_.tmFirst(); }
    const std::vector<std::shared_ptr<WMove>>& rawLog() const { return rawLog_; }
    double minDataY() const { return minDataY_; }
    double maxDataY() const { return maxDataY_; }

    // Reads the moves of the period's reach, once.
    void loadIfNeeded();
    // The chart of the period; `looseGrid` (a phone held upright) takes wider tick steps.
    Chart build(bool looseGrid);
    // Reads the older moves the first time the whole log is asked for; kept as the
    // application's last chart period.
    void switchPeriod(int period);

    // nullopt: the chart's own text; "" no label.
    std::optional<std::string> xLabel(double time) const;
    std::string yLabel(double value) const;
    // The hint text about estimated maximums of 0.
    std::string warn1RM0Text() const;
    // The hint that the statistic counts a share of body weight; nullopt when it does not.
    std::optional<std::string> bdyPcntHint() const;

  private:
    KVScreenContext ctx_;
    ExHistoryHeaderLogic header_;
    int period_ = 0;
    bool loaded_ = false;
    bool maxRawLog_ = false;
    bool didWarn1RM0_ = false;
    HistoryChartTimes times_;
    double minDataY_ = 0, maxDataY_ = 0;
    std::vector<std::shared_ptr<WMove>> rawLog_;
};
