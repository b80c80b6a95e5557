#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/history/CmpStatsExchange.h"

class Exercise;
class KVOpenerHost;
struct WkDayLogEnv;

// Opens the training history's screens for the other screens (the exercise and workout-time
// tables, charts and comparisons, the training log's days, reports and editor), draws the
// history pages other screens embed, and exchanges other users' statistics.
class HistoryScreenOpeners final : public HistoryOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `bundle`: the folder of the pages' pictures.
    HistoryScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                         std::filesystem::path bundle);

    const HistoryState& state() const override { return state_; }
    // Another user file opens its charts at the default period; the comparison's work waits
    // until its database is open.
    void fileChanged() override;
    // The comparison timer stops and a running download goes.
    void ending() override { cmp_.stop(); }

    void showExLogDates(fnd::AbsTime date) override;
    void showExLogChart() override;
    void switchToExLogTableWithUnits(int units) override;
    void switchToExLogChartWithUnits(int units) override;
    void switchToExLogCompareWithUnits(int units, ui::ViewController* from) override;
    void showWkTimeDates(fnd::AbsTime date, int dataType) override;
    void showWkTimeChartForType(int dataType) override;
    void switchToWkTimeTableForType(int dataType) override;
    void switchToWkTimeChartForType(int dataType) override;
    void switchToWkTimeCompare() override;
    void showWkHistory() override;
    void showWkLogSummaryForYear(int year, int month) override;
    void showWkLogForDate(fnd::AbsTime date) override;
    void showWkLogEdit(fnd::AbsTime date) override;
    void switchToWkLogEdit(fnd::AbsTime date) override;
    // The session editor just reopened by a restart: the log of the move it showed when the
    // program ended (`row`, or -1 for the move its stopwatch timed then) opens over it again.
    void reopenLogOverWkLogEdit(std::int64_t row);
    void switchToWkLog(fnd::AbsTime date) override;
    void showWkLogCardioForDate(fnd::AbsTime date) override;
    void showWkLogProForDate(fnd::AbsTime date) override;
    void showExLogForMuscle(fnd::AbsTime from, fnd::AbsTime to, int msIdn, bool more) override;
    std::shared_ptr<KVMessageController> newPeriodDialog(fnd::AbsTime from,
                                                         fnd::AbsTime to) override;
    // In the application's date formats.
    void exMakeHistoryHtml(const KVEx& ex, const std::vector<std::shared_ptr<WMove>>& history,
                           std::int64_t depth, const WMove* routineMove, bool withTitle,
                           bool linkMore, bool linkDate, bool linkNote, bool linkCopy,
                           std::string& outHtml) override;
    void makeWkDayLogHtml(std::string& html, bool onScreen, bool interactive, int withPics,
                          int perf, const std::vector<std::shared_ptr<ELDay>>& logDays, int dtlLvl,
                          bool withTitle, bool forceWkTm) override;
    void makeCardioLogHtml(std::string& html, bool interactive, int withPics,
                           const CardioStats& stats) override;
    std::string fatNormHtmlForAge(int age, int gender, double fatPcnt) override;
    void cmpCancel() override;
    bool cmpNeedDownloadEx(int exId) override;
    bool cmpNeedDownloadMsr() override;
    void cmpDownloadEx(int exId) override;
    void cmpDownloadMsr() override;
    void cmpStopDownload() override;
    std::string cmpHtmlForVals(const std::optional<CmpValueSet>& vals, const std::string& descr,
                               int msrType, int units, int gender, int age,
                               const CmpOwnValues& mine, int defAgr) override;
    bool basicStatsIncomplete(fnd::AbsTime day) override;
    std::shared_ptr<KVMessageController> makeBasicStatsDialog(fnd::AbsTime day,
                                                              bool canCancel) override;

    // The units of the exercise chart: the last history entry's, else the default for the type.
    int exLogChartUnits();
    // Other users' statistics: the download and the comparison timer.
    CmpStatsExchange& cmpExchange() { return cmp_; }

  private:
    HistoryState& writableState() override { return state_; }
    // The exercise the library has chosen: the exercise's history screens are opened with it and
    // keep it.
    std::shared_ptr<Exercise> exercise() const;
    KVHistoryPrefs& writablePrefs() override;
    // What the history pages read: scheme, window, date formats, the file's tab name, where
    // pictures lie (the vendor's address for `withPics` 2) and the clock.
    WkDayLogEnv pageEnv(int withPics);
    // A report screen made and pushed a moment after the activity indicator shows (the report
    // hides it once its page is drawn).
    void pushReportOnceIndicatorShows(
        std::function<std::shared_ptr<ui::ViewController>()> makeReport);

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    std::filesystem::path bundle_;
    CmpStatsExchange cmp_;
    HistoryState state_;
    fnd::Lifetime lifetime_;
};
