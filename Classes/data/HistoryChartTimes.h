#pragma once

#include <optional>
#include <string>
#include <vector>

class LogStore;

// The time axis the history charts share over their four periods (0 the whole log, or three
// years while the log is younger; 1 a year; 2 90 days; 3 30 days): the bounds of today, the
// start of each period, the ticks of a dense or a loose grid and their labels.
class HistoryChartTimes {
  public:
    // The bounds of the day of `now`; the start of the exercise log (no log: empty).
    HistoryChartTimes(double now, LogStore* log);
    // `firstDate`: the first logged date of what is charted; 0 (or not finite) for nothing
    // logged; a date more than a century ago counts as a century ago.
    HistoryChartTimes(double now, double firstDate);

    double tmToday() const { return tmToday_; }
    // Today 23:59:59, the right end of every chart.
    double tmMax() const { return tmMax_; }
    double tmYearAgo() const { return tmYearAgo_; }
    // The start of period 0.
    double tmFirst() const { return tmFirst_; }
    // The log is empty or younger than three years: period 0 covers three years.
    bool limit3Y() const { return limit3Y_; }

    double tmMin(int period) const;
    // Newest first, every tick after the period's start.
    std::vector<double> ticks(int period, bool looseGrid) const;
    std::string xLblFormat(int period, bool looseGrid) const;
    // nullopt: the chart's own text; "" no label (the whole log labels its Januaries only).
    std::optional<std::string> xLabel(int period, double time) const;

  private:
    double tmToday_ = 0, tmMax_ = 0, tmYearAgo_ = 0, tmFirst_ = 0;
    bool limit3Y_ = true;
};
