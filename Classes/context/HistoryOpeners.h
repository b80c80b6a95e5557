#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/HistoryState.h"
#include "Classes/entities/CmpValueSet.h"
#include "Platform/foundation/Time.h"

class CardioStats;
struct KVHistoryPrefs;
class KVMessageController;
class ELDay;
class KVEx;
class KVMessageController;
class WMove;
namespace ui {
class ViewController;
}

// The screens of the training history and reports that other screens open.
class HistoryOpeners {
  public:
    virtual ~HistoryOpeners() = default;
    // The history's last choices of its views. Other subsystems read it here; the history's own
    // screens write it through `historySelection` (Classes/history/HistorySelection.h).
    virtual const HistoryState& state() const = 0;

    // ---- The history's part of the preferences, as other subsystems change it; its own screens
    // write it through `historyPrefs` (Classes/history/HistoryPrefs.h).
    // A workout day's page shows its moves in detail.
    void setDayDetailed(bool more);
    // The muscles each move of a workout day works are shown.
    void showDayMuscles(bool shown);
    // The user agreed (or refused) to compare with the server's statistics.
    void setStatsCompared(bool yes);
    // The comparison with the server's statistics shows more (2) or less (1).
    void setStatsDetail(int level);

    // The training log by dates.
    virtual void showWkHistory() = 0;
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
    // The exercises logged in [from, to] for the muscle (-1: cardio), counting level-0 links
    // with `more`, target links without.
    virtual void showExLogForMuscle(fnd::AbsTime from, fnd::AbsTime to, int msIdn, bool more) = 0;
    // The date-range dialog on [from, to] with its default limit, for the caller to show; the
    // caller reads it as a KVPeriodDialog when it closes.
    virtual std::shared_ptr<KVMessageController> newPeriodDialog(fnd::AbsTime from,
                                                                 fnd::AbsTime to) = 0;

    // Appends the table of the exercise's recent logged days (`depth` of them, with the routine
    // move's plan when given) to `outHtml`; the flags add the title and the links "exhistmore:",
    // "exhistdate:", "exhistnote:" and "exhistcopy:".
    virtual void exMakeHistoryHtml(const KVEx& ex,
                                   const std::vector<std::shared_ptr<WMove>>& history,
                                   std::int64_t depth, const WMove* routineMove, bool withTitle,
                                   bool linkMore, bool linkDate, bool linkNote, bool linkCopy,
                                   std::string& outHtml) = 0;
    // Appends the page of the logged days to `html`: on screen or for a file, with links when
    // interactive, pictures (0 to 3), performance, detail level, the title, and the workout time
    // even when not recorded.
    virtual void makeWkDayLogHtml(std::string& html, bool onScreen, bool interactive, int withPics,
                                  int perf, const std::vector<std::shared_ptr<ELDay>>& logDays,
                                  int dtlLvl, bool withTitle, bool forceWkTm) = 0;
    // Appends the cardio page of the summed period to `html` (nothing when no cardio exercise
    // was logged): on screen with links when interactive, else as a file; pictures 0 to 3.
    virtual void makeCardioLogHtml(std::string& html, bool interactive, int withPics,
                                   const CardioStats& stats) = 0;
    // The norms of body fat for the age and gender (1 female) with the percentage's category
    // marked, as a fragment of the calculators' result pages.
    virtual std::string fatNormHtmlForAge(int age, int gender, double fatPcnt) = 0;
    // Turns the comparison timer's work off until the next load of a user file or activation;
    // a running download goes on.
    virtual void cmpCancel() = 0;
    // Other users' statistics of an exercise or of the measurements: whether their file must
    // be downloaded, and its download (with a new cache, the recently logged exercises' files
    // and the measurements' too), after which the comparison screen on top is told (openFile).
    virtual bool cmpNeedDownloadEx(int exId) = 0;
    virtual bool cmpNeedDownloadMsr() = 0;
    virtual void cmpDownloadEx(int exId) = 0;
    virtual void cmpDownloadMsr() = 0;
    // A running download stops without a word and its indicator goes: the screen that waited
    // for it was left. Nothing when none runs.
    virtual void cmpStopDownload() = 0;
    // The comparison page of the user's values against the value set (none: no data); msrType
    // 3 for times in seconds; defAgr the value kind of the brief page. Units, gender and age
    // do not change the page.
    virtual std::string cmpHtmlForVals(const std::optional<CmpValueSet>& vals,
                                       const std::string& descr, int msrType, int units,
                                       int gender, int age, const CmpOwnValues& mine,
                                       int defAgr) = 0;
    // Whether the profile lacks age or gender, or no body weight or height is recorded up to
    // that day (0: today).
    virtual bool basicStatsIncomplete(fnd::AbsTime day) = 0;
    // The dialog that asks for them at that day (0: today), made but not presented; its owner
    // tells it apart by pointer when it closes.
    virtual std::shared_ptr<KVMessageController> makeBasicStatsDialog(fnd::AbsTime day,
                                                                      bool canCancel) = 0;

  private:
    virtual HistoryState& writableState() = 0;
    virtual KVHistoryPrefs& writablePrefs() = 0;
    friend HistoryState& historySelection(HistoryOpeners& openers);
};
