#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Time.h"

class CDay;
class Exercise;
class WMove;
namespace ui {
class ViewController;
}

// The screens of the training history and reports that other screens open.
class HistoryOpeners {
  public:
    virtual ~HistoryOpeners() = default;
    virtual void showExLogDates(fnd::AbsTime date) = 0;
    virtual void showExLogChart() = 0;
    virtual void switchToExLogTableWithUnits(int units) = 0;
    virtual void switchToExLogChartWithUnits(int units) = 0;
    // `from`: the asking screen, which presents the profile dialog when age or gender is missing.
    virtual void switchToExLogCompareWithUnits(int units, ui::ViewController* from) = 0;
    virtual void showWkTimeDates(fnd::AbsTime date, int dataType) = 0;
    virtual void showWkTimeChartForType(int dataType) = 0;
    virtual void switchToWkTimeTableForType(int dataType) = 0;
    virtual void switchToWkTimeChartForType(int dataType) = 0;
    virtual void switchToWkTimeCompare() = 0;
    virtual void showWkLogSummaryForYear(int year, int month) = 0;
    virtual void showWkLogForDate(fnd::AbsTime date) = 0;
    virtual void showWkLogEdit(fnd::AbsTime date) = 0;
    virtual void switchToWkLogEdit(fnd::AbsTime date) = 0;
    virtual void switchToWkLog(fnd::AbsTime date) = 0;
    virtual void showWkLogCardioForDate(fnd::AbsTime date) = 0;
    virtual void showWkLogProForDate(fnd::AbsTime date) = 0;

    // Appends the table of the exercise's recent logged days (`depth` of them, with the routine
    // move's plan when given) to `outHtml`; the flags add the title and the links "exhistmore:",
    // "exhistdate:", "exhistnote:" and "exhistcopy:".
    virtual void exMakeHistoryHtml(const Exercise& ex,
                                   const std::vector<std::shared_ptr<WMove>>& history,
                                   std::int64_t depth, const WMove* routineMove, bool withTitle,
                                   bool linkMore, bool linkDate, bool linkNote, bool linkCopy,
                                   std::string& outHtml) = 0;
    // Appends the page of the days' log to `outHtml`: for the screen or a mail, with the links
    // "end:mv:", "end:ex:" and "reload:..." when interactive, performed moves only when `perf`,
    // at detail level `dtlLvl` (1 or 2), with the workout's time even when not logged when
    // `forceWkTm`.
    virtual void makeWkDayLogHtml(std::string& outHtml, bool onScreen, bool interactive,
                                  bool withPics, bool perf, const std::vector<const CDay*>& logDays,
                                  int dtlLvl, bool withTitle, bool forceWkTm) = 0;
};
