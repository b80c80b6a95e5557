#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/OrmHistory.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/history/WkDayLogEnv.h"
#include "Classes/history/WkDayLogOptions.h"
#include "Classes/history/WkDayLogStyle.h"
#include "Classes/history/WkDayTotals.h"
#include "Platform/foundation/DateFormatter.h"

// What one training-day page holds while it is written: its settings and looks, the colour
// keys in force, the body weights and actual maximums read once, the embedded set-mark
// pictures and the totals' sums.
struct WkDayLogPage {
    WkDayLogPage(const WkDayLogEnv& env, const WkDayLogOptions& opt)
        : env(env), opt(opt), st(WkDayLogStyle::make(env, opt.onScreen)) {}

    const WkDayLogEnv& env;
    WkDayLogOptions opt;
    WkDayLogStyle st;
    // Colour label n's key at n - 1.
    std::vector<DatedVals> colorKeys;
    std::vector<DatedVals> bdyWgts;
    // Entered actual maximums by exercise id.
    std::map<int, std::vector<DatedVals>> actOrms;
    // Style class name (the picture's file name without extension) and base64 text, in the
    // order first read.
    std::vector<std::pair<std::string, std::string>> markPics;
    WkDayTotals totals;
    // The notes on the maximum's figures are due.
    bool ormNotesDue = false;
    // A page of many sessions reads the estimates of all their windows at once.
    std::optional<OrmHistory> ormHistory;

    // The latest body-weight entry at or before the date, the first one when all are later;
    // null for an empty history.
    static const DatedVals* bdyWgtForDate(double date, const std::vector<DatedVals>& hist);
    // Kilograms on the date; 0 without history.
    double bdyWgtKg(double date) const;
    // A label above 7 (or below 0) counts as none.
    static int label(int color);
    // "ffffff" ... "cccccc".
    static const char* labelColor(int label);
    std::string labelName(int label) const;
    // Reads a bundle picture into `markPics` once.
    void readMarkPic(const std::string& fileName);
    // How many days before a session's day its best estimates are taken from.
    static constexpr int kBestOrmDays = 90;
    // The best estimate of each exercise in the `kBestOrmDays` days before the session's day.
    std::map<int, DatedVals> bestOrms(const std::vector<int>& exIds, double date);
    // `t` in one of the page's date patterns; each pattern's formatter is made once.
    std::string dateText(const std::string& pattern, double t);

  private:
    std::map<std::string, fnd::DateFormatter> formatters_;
};
