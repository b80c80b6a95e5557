/*
 * Builds the history screens and hands them to the navigation, and builds the HTML pages that
 * other parts show. The exercise screens take their exercise from the exlib state at the moment of
 * the call, so it has to be made current first. The show calls add a screen, while the switchTo
 * calls go through switchToViewController; those for exercise history and workout times also note
 * in state_ which kind of view was opened last. The page calls gather data, theme, formats and
 * settings into an environment and leave the HTML to the page classes. Comparison downloads go
 * through the one cmp_ object.
 */
#include "Classes/history/HistoryScreenOpeners.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/BodyMap.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/history/CardioLogHtml.h"
#include "Classes/history/CmpDownload.h"
#include "Classes/history/CmpPage.h"
#include "Classes/history/ExHistoryHtml.h"
#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogCompareController.h"
#include "Classes/history/ExLogDatesController.h"
#include "Classes/history/ExLogForMuscleController.h"
#include "Classes/history/FatNormPage.h"
#include "Classes/history/HistoryPrefs.h"
#include "Classes/history/PeriodController.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/history/UserBasicStatsLogic.h"
#include "Classes/history/WkDayLogHtml.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogDatesController.h"
#include "Classes/history/WkLogDayController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/history/WkLogSummary.h"
#include "Classes/history/WkTimeChartController.h"
#include "Classes/history/WkTimeDatesController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"

namespace {

// Values of an exercise's exType. The weights type stands in when no exercise is current and the
// log is asked for a unit.
constexpr int kCardio = 4;
constexpr int kWeights = 2;

// The screens a return to one training day comes back to.
bool isWkLogScreen(ui::ViewController* screen) {
    // A null screen fails all three casts, so the answer for it is false.
    return dynamic_cast<WkLogDayController*>(screen) != nullptr ||
           dynamic_cast<WkLogDayEditController*>(screen) != nullptr ||
           dynamic_cast<WkLogSummary*>(screen) != nullptr;
}

}  // namespace

// The bundle path is the folder from which pageEnv and cmpHtmlForVals take their picture files.
HistoryScreenOpeners::HistoryScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                                           std::filesystem::path bundle)
    : ctx_(context), host_(host), bundle_(std::move(bundle)), cmp_(context, host) {}

// ---- The exercise history and the workout times

std::shared_ptr<Exercise> HistoryScreenOpeners::exercise() const {
    // Read afresh on each call, so a screen gets the exercise that is current when it is built;
    // the pointer is null when there is none.
    return ctx_.open.exlib.state().exercise;
}

// Picks the unit to open the chart with, from the most specific source to the least: the last
// entry of the loaded history, then the log's unit for the exercise type, then the profile's
// default. Cardio looks at distance units and the other types at weight units. A last entry with
// unit 1 gives 1; an entry with 2, or a type for which the log answers -1, falls through to the
// default.
int HistoryScreenOpeners::exLogChartUnits() {
    const auto& state = ctx_.open.exlib.state();
    const auto& ex = state.exercise;
    KVModel* kv = ctx_.data.kv();
    const bool cardio = ex && ex->exType == kCardio;
    // Starting from 2, "not known", leads to the profile default when there is neither a history
    // nor a data model.
    int units = 2;
    if (state.exHistory && !state.exHistory->empty()) {
        const auto& last = state.exHistory->back();
        units = cardio ? last->dstunit : last->wgtunit;
    } else if (kv != nullptr) {
        units = cardio ? kv->log().exlogDistUnitForExType(kCardio)
                       : kv->log().exlogWgtUnitForExType(ex ? ex->exType : kWeights);
    }
    // 2 or more is not known, and so is the data layer's -1 for a type never logged.
    return units == 0 || units == 1
               ? units
               : MsrProfile::defUnits(kv ? &kv->measurements() : nullptr, ctx_.ui.lang());
}

// The view type noted here is 1 for the tables; the charts and the exercise comparison note 0.
// ExLogForMuscleModel opens a row's history through this call with date 0.
void HistoryScreenOpeners::showExLogDates(fnd::AbsTime date) {
    ctx_.nav.addViewController(std::make_shared<ExLogDatesController>(ctx_, exercise(), date));
    state_.lastExHistoryViewType = 1;
}

void HistoryScreenOpeners::showExLogChart() {
    auto chart = std::make_shared<ExLogChartController>(ctx_, exercise());
    // Set before the screen is handed over, so the unit is in place however early the navigation
    // loads its view.
    chart->setSelectedUnits(exLogChartUnits());
    ctx_.nav.addViewController(chart);
    state_.lastExHistoryViewType = 0;
}

// The caller's unit is carried over to the new screen instead of being worked out again, so a
// choice made in the chart survives the change to the table. The same holds for the two switches
// below.
void HistoryScreenOpeners::switchToExLogTableWithUnits(int units) {
    auto table = std::make_shared<ExLogDatesController>(ctx_, exercise(), 0);
    table->setSelectedUnits(units);
    ctx_.nav.switchToViewController(table);
    state_.lastExHistoryViewType = 1;
}

void HistoryScreenOpeners::switchToExLogChartWithUnits(int units) {
    auto chart = std::make_shared<ExLogChartController>(ctx_, exercise());
    chart->setSelectedUnits(units);
    ctx_.nav.switchToViewController(chart);
    state_.lastExHistoryViewType = 0;
}

void HistoryScreenOpeners::switchToExLogCompareWithUnits(int units, ui::ViewController* from) {
    // The comparison needs a complete profile. Without one the host is asked to show the profile
    // questions from the calling screen, and neither the navigation nor the noted view type
    // changes here.
    if (!host_.profileComplete()) {
        host_.showUserBasicStats(from);
        return;
    }
    auto screen = std::make_shared<ExLogCompareController>(ctx_, exercise());
    screen->setSelectedUnits(units);
    ctx_.nav.switchToViewController(screen);
    state_.lastExHistoryViewType = 0;
}

void HistoryScreenOpeners::showWkTimeDates(fnd::AbsTime date, int dataType) {
    ctx_.nav.addViewController(std::make_shared<WkTimeDatesController>(ctx_, date, dataType));
    state_.lastExHistoryViewType = 1;
}

void HistoryScreenOpeners::showWkTimeChartForType(int dataType) {
    ctx_.nav.addViewController(std::make_shared<WkTimeChartController>(ctx_, dataType));
    state_.lastExHistoryViewType = 0;
}

void HistoryScreenOpeners::switchToWkTimeTableForType(int dataType) {
    // Date 0 is passed because a switch from another view names no day, unlike showWkTimeDates,
    // which takes one from its caller.
    ctx_.nav.switchToViewController(std::make_shared<WkTimeDatesController>(ctx_, 0, dataType));
    state_.lastExHistoryViewType = 1;
}

void HistoryScreenOpeners::switchToWkTimeChartForType(int dataType) {
    ctx_.nav.switchToViewController(std::make_shared<WkTimeChartController>(ctx_, dataType));
    state_.lastExHistoryViewType = 0;
}

void HistoryScreenOpeners::switchToWkTimeCompare() {
    ctx_.nav.switchToViewController(
        std::make_shared<KVPlaceholderController>("WkTimeCompareController", 0, ""));
    state_.lastExHistoryViewType = 0;
}

// ---- The training log

void HistoryScreenOpeners::showWkHistory() {
    // Both calls come before the list is constructed, so whatever it reads while being built is
    // read after them.
    ctx_.open.exlib.forgetExercise();
    ctx_.web.hkSyncWorkouts();
    ctx_.nav.addViewController(std::make_shared<WkLogDatesController>(ctx_, 0));
}

void HistoryScreenOpeners::showWkLogSummaryForYear(int year, int month) {
    ctx_.nav.addViewController(std::make_shared<WkLogSummary>(ctx_, year, month));
}

void HistoryScreenOpeners::showWkLogForDate(fnd::AbsTime date) {
    ctx_.nav.addViewController(std::make_shared<WkLogDayController>(ctx_, date));
}

void HistoryScreenOpeners::showWkLogEdit(fnd::AbsTime date) {
    ctx_.nav.addViewController(std::make_shared<WkLogDayEditController>(ctx_, date));
}

void HistoryScreenOpeners::switchToWkLogEdit(fnd::AbsTime date) {
    ctx_.nav.switchToViewController(std::make_shared<WkLogDayEditController>(ctx_, date));
}

// Reopens the sets of one row in the day editor, and does nothing unless that editor is the top
// screen of the active stack. A row of 3 is opened as it is; a negative row asks the timers which
// move was left running, and if their answer is negative too, nothing opens.
void HistoryScreenOpeners::reopenLogOverWkLogEdit(std::int64_t row) {
    auto* stack = host_.activeStack();
    auto* editor =
        stack ? dynamic_cast<WkLogDayEditController*>(stack->topViewController()) : nullptr;
    const std::int64_t move = row >= 0 ? row : ExLogTimers::undatedMoveLeftRunning(ctx_.data);
    if (editor && move >= 0) editor->exSetsAction(static_cast<int>(move));
}

// Goes back to the nearest training-day screen before showing the day. With a day screen under two
// others, both are popped and the new day screen is switched in at that place. The first screen of
// the stack is not popped, even when no training-day screen is found.
void HistoryScreenOpeners::switchToWkLog(fnd::AbsTime date) {
    if (auto* stack = host_.activeStack()) {
        // Testing the size first keeps the root in place and ends the loop on a stack without a
        // matching screen. The pops are not animated, as the switch follows at once.
        while (stack->viewControllers().size() > 1 && !isWkLogScreen(stack->topViewController()))
            stack->popViewController(false);
    }
    ctx_.nav.switchToViewController(std::make_shared<WkLogDayController>(ctx_, date));
}

// The date is captured by value, because the report is made after this call has returned.
void HistoryScreenOpeners::showWkLogCardioForDate(fnd::AbsTime date) {
    pushReportOnceIndicatorShows(
        [this, date] { return std::make_shared<WkLogCardioController>(ctx_, date); });
}

void HistoryScreenOpeners::showWkLogProForDate(fnd::AbsTime date) {
    pushReportOnceIndicatorShows(
        [this, date] { return std::make_shared<WkLogProController>(ctx_, date); });
}

// Takes a function instead of a finished screen, so that even constructing the report waits until
// the indicator has had time to appear.
void HistoryScreenOpeners::pushReportOnceIndicatorShows(
    std::function<std::shared_ptr<ui::ViewController>()> makeReport) {
    // The indicator can be drawn only when control returns to the main loop, so the report is put
    // off by 0.1 seconds; pushing it here would hold up the loop first. The delayed call uses this
    // object, and the lifetime token ties it to the object's life.
    ctx_.ui.showActIndWithOptions(4);
    // The report hides the indicator once its page is drawn.
    fnd::mainLoop().performAfter(
        0.1,
        [this, makeReport = std::move(makeReport)] { ctx_.nav.addViewController(makeReport()); },
        lifetime_.token());
}

void HistoryScreenOpeners::showExLogForMuscle(fnd::AbsTime from, fnd::AbsTime to, int msIdn,
                                              bool more) {
    ctx_.nav.addViewController(
        std::make_shared<ExLogForMuscleController>(ctx_, from, to, msIdn, more));
}

// Only builds the dialog; showing it is left to the caller, as with makeBasicStatsDialog.
std::shared_ptr<KVMessageController> HistoryScreenOpeners::newPeriodDialog(fnd::AbsTime from,
                                                                           fnd::AbsTime to) {
    return std::make_shared<PeriodController>(ctx_, from, to);
}

// ---- The pages

void HistoryScreenOpeners::exMakeHistoryHtml(const KVEx& ex,
                                             const std::vector<std::shared_ptr<WMove>>& history,
                                             std::int64_t depth, const WMove* routineMove,
                                             bool withTitle, bool linkMore, bool linkDate,
                                             bool linkNote, bool linkCopy, std::string& outHtml) {
    // moreExists is read from the exlib state and not derived from the arguments, so it describes
    // the history loaded there. Pass the exercise and history that belong to that state, or the
    // page may be wrong about there being more.
    const ExHistoryHtml::Options options{.depth = depth,
                                         .routineMove = routineMove,
                                         .withTitle = withTitle,
                                         .linkMore = linkMore,
                                         .linkDate = linkDate,
                                         .linkNote = linkNote,
                                         .linkCopy = linkCopy,
                                         .moreExists = ctx_.open.exlib.state().exHistMore};
    // The formats are read with the locale at launch.
    const auto& formats = ctx_.data.dateFormats();
    // An empty first format means the stored ones have not been read yet. Both patterns then come
    // from the current locale together, so that a page does not mix two sources.
    auto patterns =
        formats.fmtDtWdShort.empty()
            ? ExHistoryHtml::DatePatterns::current()
            : ExHistoryHtml::DatePatterns{formats.fmtDtWdShort, formats.fmtDtWdShortNoYear};
    ExHistoryHtml(ctx_.data.kv(), std::move(patterns)).append(ex, history, options, outHtml);
}

// Collects what the training-log and cardio pages share, so that both show the same formats,
// colours and addresses. The data model may be null and is passed on as such.
WkDayLogEnv HistoryScreenOpeners::pageEnv(int withPics) {
    // Has to come before the formats are read below, or a page could be written with those of the
    // previous locale.
    ctx_.data.refreshLocaleIfNeeded();
    KVModel* kv = ctx_.data.kv();
    const KVTheme& theme = ctx_.ui.theme();
    const auto& formats = ctx_.data.dateFormats();
    WkDayLogEnv env;
    env.kv = kv;
    env.scheme = theme.scheme();
    env.windowWidth = static_cast<int>(KVHtmlRes::windowWidth());
    env.blueTextRgb = KVUtils::clrToRgbHex(theme.clrBlueText);
    env.fmtDtWdMed = formats.fmtDtWdMed;
    env.fmtDtShort = formats.fmtDtShort;
    env.fmtTmShort = formats.fmtTmShort;
    // ExPicAddress appends names such as "/ex12s.jpg" to this, so it is the folder without a
    // closing slash of its own.
    env.pathRes = bundle_.string();
    // Only files with the vendor server's pictures need its address.
    if (withPics == 2)
        env.vendorBaseUrl = KVServiceSettings::value(KVServiceSettings::Key::VendorServerUrl);
    // The address is taken over only when it passes the check; otherwise the environment keeps its
    // default value.
    if (const std::string rk = KVServiceSettings::value(KVServiceSettings::Key::RunKeeperWebUrl);
        KVServiceSettings::isValidAddress(rk))
        env.runKeeperWebUrl = rk;
    // One time for the whole page. ExPicAddress appends it to the addresses of custom pictures, so
    // they carry the same value within a page and a new one on the next.
    env.now = fnd::clock().now();
    env.ormMaxReps = ctx_.data.prefsRef().ormMaxReps;
    // The open file's id comes first; the id in the preferences serves when there is no data model
    // or no file information.
    const int fileId =
        kv != nullptr && kv->fileInfo() ? kv->fileInfo()->idn() : ctx_.data.prefsRef().fileId;
    env.fileTabName = ctx_.data.fileTabName(fileId, false, false, true, -1);
    env.mappedMuscle = [](Muscle* ms) { return BodyMap::mappedMuscleFor(ms); };
    return env;
}

void HistoryScreenOpeners::makeWkDayLogHtml(std::string& html, bool onScreen, bool interactive,
                                            int withPics, int perf,
                                            const std::vector<std::shared_ptr<ELDay>>& logDays,
                                            int dtlLvl, bool withTitle, bool forceWkTm) {
    // The values are matched by position, and several neighbours have the same type, so swapping
    // two of them would still compile. Keep this order in step with the members of
    // WkDayLogOptions.
    WkDayLogOptions opt{onScreen, interactive, withPics, perf, dtlLvl, withTitle, forceWkTm};
    // withPics goes in twice: the options carry the mode itself, while pageEnv uses it to decide
    // whether the vendor address is needed.
    WkDayLogHtml::append(html, pageEnv(withPics), opt, logDays);
}

void HistoryScreenOpeners::makeCardioLogHtml(std::string& html, bool interactive, int withPics,
                                             const CardioStats& stats) {
    CardioLogHtml::append(html, pageEnv(withPics), interactive, withPics, stats);
}

std::string HistoryScreenOpeners::fatNormHtmlForAge(int age, int gender, double fatPcnt) {
    FatNormPage::Env env;
    if (KVModel* kv = ctx_.data.kv(); kv != nullptr && kv->fileInfo())
        env.tmpFolder = kv->fileInfo()->pathTmp();
    env.windowWidth = KVHtmlRes::windowWidth();
    // The bar is drawn at the screen's scale so that it stays sharp. The measurer is left null,
    // which makes FatNormPage use the process-wide one.
    env.scale = ui::Device::screenScale();
    env.darkScheme = ctx_.ui.theme().isDark();
    return FatNormPage::fatNormHtmlForAge(age, gender, fatPcnt, env);
}

// ---- Other users' statistics

void HistoryScreenOpeners::cmpCancel() {
    cmp_.setEnabled(false);
}

// To be called when another user file is opened: what state_ holds for the old file is dropped,
// and the comparisons are switched off as in cmpCancel.
void HistoryScreenOpeners::fileChanged() {
    state_.forgetFile();
    cmpCancel();
}

// The key has to be the one that cmpDownloadEx uses, so both get it from CmpDownload::exId; the
// two measurement calls share the key "msr" in the same way.
bool HistoryScreenOpeners::cmpNeedDownloadEx(int exId) {
    return cmp_.needDownload(CmpDownload::exId(exId));
}

bool HistoryScreenOpeners::cmpNeedDownloadMsr() {
    return cmp_.needDownload("msr");
}

void HistoryScreenOpeners::cmpDownloadEx(int exId) {
    cmp_.download(CmpDownload::exId(exId));
}

void HistoryScreenOpeners::cmpDownloadMsr() {
    cmp_.download("msr");
}

void HistoryScreenOpeners::cmpStopDownload() {
    cmp_.stopDownload();
}

std::string HistoryScreenOpeners::cmpHtmlForVals(const std::optional<CmpValueSet>& vals,
                                                 const std::string& descr, int msrType,
                                                 int /*units*/, int /*gender*/, int /*age*/,
                                                 const CmpOwnValues& mine, int defAgr) {
    CmpPage::Env env;
    // Chart files go under the database root, in kvteam/graph.
    env.chartFolder = std::filesystem::path(ctx_.data.pathDbRoot()) / "kvteam" / "graph";
    env.windowWidth = KVHtmlRes::windowWidth();
    env.dtlLvl = ctx_.data.prefsRef().srvStatsMore;
    // This is the main loop's time, not the fnd::clock() that pageEnv reads, so don't compare the
    // two values.
    env.now = fnd::mainLoop().now();
    env.globePicture = bundle_ / "WPicGlobeBWS.png";
    return CmpPage::htmlForVals(vals, descr, msrType, mine, defAgr, env);
}

// ---- The profile the comparisons and the log ask for

bool HistoryScreenOpeners::basicStatsIncomplete(fnd::AbsTime day) {
    return UserBasicStatsLogic::isIncomplete(ctx_.data, day);
}

std::shared_ptr<KVMessageController> HistoryScreenOpeners::makeBasicStatsDialog(fnd::AbsTime day,
                                                                                bool canCancel) {
    auto dialog = std::make_shared<UserBasicStatsController>(ctx_);
    dialog->setCanCancel(canCancel);
    // Day 0 stands for no particular day and leaves the dialog's own date untouched.
    if (day != 0) dialog->setDtPerformed(day);
    return dialog;
}

// Hands out a reference to the app's own preferences, so a change made through it takes effect
// there directly, without a call to write it back.
KVHistoryPrefs& HistoryScreenOpeners::writablePrefs() {
    return historyPrefs(ctx_.data);
}
