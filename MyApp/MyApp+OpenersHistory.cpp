/*
 * Opens the screens of the exercise and workout time history and builds the HTML of the log pages.
 * The show methods add a screen through addViewController, the switchTo methods go through
 * switchToViewController, and both kinds note in state_.lastExHistoryViewType what was opened: 1
 * for a table of dates, 0 for a chart or a comparison. The comparison of exercise logs first needs
 * a complete profile and otherwise leads to the basic stats dialog. The two log pages share the
 * environment that historyPageEnv gathers.
 */
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/OrmLimit.h"
#include "Classes/entities/SchDay.h"
#include "Classes/exlib/BodyMap.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/history/CardioLogHtml.h"
#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogCompareController.h"
#include "Classes/history/ExLogCompareModel.h"
#include "Classes/history/ExLogDatesController.h"
#include "Classes/history/FatNormPage.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/history/UserBasicStatsLogic.h"
#include "Classes/history/WkDayLogHtml.h"
#include "Classes/history/WkTimeChartController.h"
#include "Classes/history/WkTimeDatesController.h"
#include "Classes/measure/MsrList.h"
#include "Classes/shell/KVServiceSettings.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Settings.h"

namespace {

// Exercises of this type are charted by their distance unit, all others by their weight unit.
constexpr int kCardio = 4;
// The type the log store is asked about when no exercise is chosen.
constexpr int kWeights = 2;

}  // namespace

void MyApp::showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay, fnd::AbsTime schDate,
                                      std::int32_t sessionNum) {
    const auto uid = static_cast<std::uint32_t>(schDay ? schDay->uid : 0);
    // The sessions of a day are numbered upwards from the day's uid: uid 100 with session 3 gives
    // 102. A session outside 1 to 4 adds nothing, and without a day the count starts from 0.
    state_.sdUid = uid + (sessionNum >= 1 && sessionNum <= 4 ? sessionNum - 1 : 0);
    // The state above is set even while the screens are being restored; only the dialog is left
    // out then.
    if (restoringGUI_) return;
    // Date and locale are refreshed before the dialog is made, so that it does not start from
    // outdated ones.
    refreshCurrentDateIfNeeded();
    refreshLocaleIfNeeded();
    auto dialog =
        std::make_shared<ExLogOptionsController>(screenContext(), schDay, schDate, sessionNum);
    dialog->setMessageDelegate(this);
    // A pad shows the dialog in the popover, a phone over the navigation stack. Without a
    // navigation controller neither way shows anything.
    if (devPad_)
        presentInPopover(dialog);
    else if (navController_)
        navController_->presentViewController(dialog, true);
}

void MyApp::loadBdyWgtsIfNeeded() {
    MsrList(*this).loadBdyWgtsIfNeeded();
}

// Looks for the units in the last entry of the loaded history, or in the log store when there is
// no history, and takes the file's default if the answer is not 0 or 1. A history whose last entry
// has unit 2 therefore leads straight to the default; the log store is not asked as well.
int MyApp::exLogChartUnits() {
    const auto& ex = state_.exercise;
    const bool cardio = ex && ex->exType == kCardio;
    // Starts as "not known", so that with neither a history nor an open file the default is used.
    int units = 2;
    if (state_.exHistory && !state_.exHistory->empty()) {
        const auto& last = state_.exHistory->back();
        units = cardio ? last->dstunit : last->wgtunit;
    } else if (kv_) {
        units = cardio ? kv_->log().exlogDistUnitForExType(kCardio)
                       : kv_->log().exlogWgtUnitForExType(ex ? ex->exType : kWeights);
    }
    // 2 or more is not known, and so is the data layer's -1 for a type never logged.
    return units == 0 || units == 1 ? units : defMetricOrImperial();
}

int MyApp::validCmpStatsType(int statsType, int exType) {
    return ExLogCompareModel::validCmpStatsType(statsType, exType);
}

// An age of 0 and a gender of 2 count as not filled in, and a missing slot as incomplete.
// switchToExLogCompareWithUnits relies on this before it opens the comparison.
bool MyApp::profileComplete() const {
    const auto slot = currentSlot();
    return slot && slot->age != 0 && slot->gender != 2;
}

void MyApp::showUserBasicStats(ui::ViewController* from) {
    auto dialog = std::make_shared<UserBasicStatsController>(screenContext());
    // The screen given in from has two roles: it receives the dialog's messages if it implements
    // KVMessageDelegate, and on a phone it presents the dialog. The cast gives null for a null
    // pointer or a screen without that interface, and the dialog then has no delegate. On a pad a
    // null from still opens the popover.
    dialog->setMessageDelegate(dynamic_cast<KVMessageDelegate*>(from));
    if (devPad_)
        presentInPopover(dialog);
    else if (from != nullptr)
        from->presentViewController(dialog, true);
}

bool MyApp::basicStatsIncomplete(fnd::AbsTime day) {
    return UserBasicStatsLogic::isIncomplete(*this, day);
}

// Only builds the dialog; presenting it and setting its delegate are left to the caller.
std::shared_ptr<KVMessageController> MyApp::makeBasicStatsDialog(fnd::AbsTime day, bool canCancel) {
    auto dialog = std::make_shared<UserBasicStatsController>(screenContext());
    dialog->setCanCancel(canCancel);
    // A day of 0 means that none was given, and the dialog then keeps the date it was made with.
    if (day != 0) dialog->setDtPerformed(day);
    return dialog;
}

void MyApp::showExLogDates(fnd::AbsTime date) {
    addViewController(std::make_shared<ExLogDatesController>(screenContext(), date));
    state_.lastExHistoryViewType = 1;
}

void MyApp::showExLogChart() {
    // The body weights are loaded before the chart is made, so that they are there when it reads
    // its data.
    loadBdyWgtsIfNeeded();
    auto chart = std::make_shared<ExLogChartController>(screenContext());
    chart->setSelectedUnits(exLogChartUnits());
    addViewController(chart);
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToExLogTableWithUnits(int units) {
    // The date 0 asks for no particular day. The units are handed over by the caller, so a choice
    // made on the screen being left carries on in the table.
    auto table = std::make_shared<ExLogDatesController>(screenContext(), 0);
    table->setSelectedUnits(units);
    switchToViewController(table);
    state_.lastExHistoryViewType = 1;
}

void MyApp::switchToExLogChartWithUnits(int units) {
    loadBdyWgtsIfNeeded();
    auto chart = std::make_shared<ExLogChartController>(screenContext());
    chart->setSelectedUnits(units);
    switchToViewController(chart);
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToExLogCompareWithUnits(int units, ui::ViewController* from) {
    // With an incomplete profile the dialog opens instead and the method ends: the current screen
    // stays, and lastExHistoryViewType keeps its value. The comparison does not follow by itself;
    // from is passed on so that it can hear the dialog's outcome.
    if (!profileComplete()) {
        showUserBasicStats(from);
        return;
    }
    auto screen = std::make_shared<ExLogCompareController>(screenContext());
    screen->setSelectedUnits(units);
    switchToViewController(screen);
    // The comparison is noted with the same 0 as the chart, so the two cannot be told apart later
    // by this value.
    state_.lastExHistoryViewType = 0;
}

void MyApp::showWkTimeDates(fnd::AbsTime date, int dataType) {
    addViewController(std::make_shared<WkTimeDatesController>(screenContext(), date, dataType));
    state_.lastExHistoryViewType = 1;
}

void MyApp::showWkTimeChartForType(int dataType) {
    addViewController(std::make_shared<WkTimeChartController>(screenContext(), dataType));
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToWkTimeTableForType(int dataType) {
    switchToViewController(std::make_shared<WkTimeDatesController>(screenContext(), 0, dataType));
    state_.lastExHistoryViewType = 1;
}

void MyApp::switchToWkTimeChartForType(int dataType) {
    switchToViewController(std::make_shared<WkTimeChartController>(screenContext(), dataType));
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToWkTimeCompare() {
    switchToViewController(placeholder("switchToWkTimeCompare", {}, "WkTimeCompareController"));
    state_.lastExHistoryViewType = 0;
}

// Gathers what the page builders need into one value, so that they do not have to reach into the
// application. The kv pointer is borrowed from kv_: it is null without an open file, and the
// environment must not be kept beyond that file's closing.
WkDayLogEnv MyApp::historyPageEnv(int withPics) {
    // Comes first because the date formats copied below depend on the locale.
    refreshLocaleIfNeeded();
    WkDayLogEnv env;
    env.kv = kv_.get();
    // Without a theme the pages get scheme 0, and the colour of blue text stays at the
    // environment's own default.
    env.scheme = theme_ ? theme_->scheme() : 0;
    env.windowWidth = static_cast<int>(KVHtmlRes::windowWidth());
    if (theme_) env.blueTextRgb = KVUtils::clrToRgbHex(theme_->clrBlueText);
    env.fmtDtWdMed = dateFormats_.fmtDtWdMed;
    env.fmtDtShort = dateFormats_.fmtDtShort;
    env.fmtTmShort = dateFormats_.fmtTmShort;
    env.pathRes = pathRes_;
    // Only files with the vendor server's pictures need its address.
    if (withPics == 2)
        env.vendorBaseUrl = fnd::Settings::shared().get("vendorServerUrl").value_or("");
    // The address is handed over only if it passes the check; otherwise the field stays as the
    // environment was made.
    if (const KVServiceSettings rk(KVServiceSettings::Feature::RunKeeper);
        KVServiceSettings::isValidAddress(rk.value("runKeeperWebUrl")))
        env.runKeeperWebUrl = rk.value("runKeeperWebUrl");
    env.now = fnd::clock().now();
    env.ormMaxReps = kvOrmMaxReps;
    // The open file's own number comes first; the one in the preferences stands in while no file
    // info is loaded.
    env.fileTabName =
        fileTabName(fileInfo_ ? fileInfo_->idn() : prefs_.prefs.fileId, false, false, true, -1);
    env.mappedMuscle = [](Muscle* ms) { return BodyMap::mappedMuscleFor(ms); };
    return env;
}

void MyApp::makeWkDayLogHtml(std::string& html, bool onScreen, bool interactive, int withPics,
                             int perf, const std::vector<std::shared_ptr<ELDay>>& logDays,
                             int dtlLvl, bool withTitle, bool forceWkTm) {
    // The values are matched by position, so their order must follow that of the fields in
    // WkDayLogOptions. Swapping two integers such as perf and dtlLvl would still compile.
    WkDayLogOptions opt{onScreen, interactive, withPics, perf, dtlLvl, withTitle, forceWkTm};
    // withPics counts twice: in the options, and in the environment, where only the value 2 brings
    // in the vendor server's address.
    WkDayLogHtml::append(html, historyPageEnv(withPics), opt, logDays);
}

void MyApp::makeCardioLogHtml(std::string& html, bool interactive, int withPics,
                              const CardioStats& stats) {
    CardioLogHtml::append(html, historyPageEnv(withPics), interactive, withPics, stats);
}

std::string MyApp::fatNormHtmlForAge(int age, int gender, double fatPcnt) {
    FatNormPage::Env env;
    // The temporary folder belongs to the open file, so without one the field keeps its default.
    if (kv_ && kv_->fileInfo()) env.tmpFolder = kv_->fileInfo()->pathTmp();
    env.windowWidth = KVHtmlRes::windowWidth();
    env.scale = scale();
    // Without a theme the page is drawn as a light one.
    env.darkScheme = theme_ && theme_->scheme() == KVTheme::kDarkScheme;
    return FatNormPage::fatNormHtmlForAge(age, gender, fatPcnt, env);
}
