/*
 * Loads the logged session of one day, renders it as an HTML page and turns taps on that page's
 * links and on the action menu into calls to other screens and services. The constructor and
 * refreshIfNeeded() both run load() and then hand the new session to routine_, which would
 * otherwise keep working on the old one. Links that open a history screen raise needsRefresh_, and
 * the next refreshIfNeeded() reads the session again. menuTitles() has to run before menuItemAt(),
 * because it works out the positions of the optional entries.
 */
#include "Classes/history/WkLogDayLogic.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/DayPeriods.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/history/HistoryPrefs.h"
#include "Classes/history/PageLink.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"

namespace {

std::string wkLogDayFileDate(fnd::AbsTime date) {
    return fnd::DateFormatter::withPattern("yyyy-MM-dd").format(date);
}

}  // namespace

WkLogDayLogic::WkLogDayLogic(const KVScreenContext& context, fnd::AbsTime date)
    : ctx_(context), date_(date), routine_(context) {
    readOnly_ = ctx_.data.prefsRef().fileId == KVPrefs::kFriendSlot;
    load();
    // Just two levels survive in the preferences: a level of 3 chosen by a link is stored as true
    // and comes back here as 2.
    dtlLvl_ = ctx_.data.prefsRef().wkHistDayMore ? 2 : 1;
    routine_.setSession(eldLog_);
}

// Leaves eldLog_ set either way: without a user file or a stored session an empty day carrying
// date_ takes its place, so the other methods use it without a null check.
void WkLogDayLogic::load() {
    KVModel* kv = ctx_.data.kv();
    eldLog_ = kv ? kv->log().exlogELDay(date_, nullptr) : nullptr;
    if (!eldLog_) {
        eldLog_ = std::make_shared<ELDay>();
        eldLog_->setDate(date_);
    }
    // Another device's samples are not kept here.
    if (eldLog_->devuid == ctx_.data.prefsRef().deviceUid)
        eldLog_->hrVals = ctx_.sensors.hrLoadFromTime(eldLog_->tmStart, eldLog_->tmEnd);
}

bool WkLogDayLogic::refreshIfNeeded() {
    if (!needsRefresh_) return false;
    // Cleared before loading, so one visit to a history screen costs one reload.
    needsRefresh_ = false;
    load();
    routine_.setSession(eldLog_);
    return true;
}

std::string WkLogDayLogic::title() const {
    return fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtWdMed).format(date_);
}

std::string WkLogDayLogic::html() const {
    std::string page;
    page.reserve(1024);
    ctx_.open.history.makeWkDayLogHtml(page, true, true, 1, 1, {eldLog_}, dtlLvl_, true, false);
    return page;
}

// ---------------------------------------------------------------- links

WkLogDayLogic::LinkAnswer WkLogDayLogic::link(const std::string& url, double pageScrollY) {
    const auto parts = PageLink::split(url);
    const std::string& verb = parts[0];
    const std::string arg = parts.size() > 1 ? parts[1] : std::string();
    if (verb == "end" || verb == "reload") {
        yScrl_ = pageScrollY;
        if (arg == "mv") {
            openHistory(parts);
        } else if (arg == "wktm" || arg == "wkcal" || arg == "wkwgt") {
            openTotals(arg == "wktm" ? 0 : arg == "wkcal" ? 1 : 2);
        } else if (arg == "dtllvl") {
            // A missing or unreadable level changes nothing but the scroll offset, which is
            // already stored above.
            const auto level = parts.size() > 2 ? PageLink::number(parts[2]) : std::nullopt;
            if (!level) return {};
            dtlLvl_ = *level;
            historyPrefs(ctx_.data).wkHistDayMore = dtlLvl_ >= 2;
            ctx_.data.prefsSave();
            return {false, true};
        }
        return {};
    }
    if (verb == "hr") {
        // The graph opens after this link has been answered; the callback captures this, so it is
        // tied to lifetime_.
        fnd::mainLoop().performAfter(
            0.1, [this] { ctx_.open.sensors.showWkLogHRGraphForELDay(*eldLog_); },
            lifetime_.token());
        return {};
    }
    if (verb == "map") {
        // A link without an index passes -1, while text that is not a number opens no map.
        const auto index = arg.empty() ? std::optional<int>(-1) : PageLink::number(arg);
        if (index) ctx_.open.sensors.showWkMapForWk(*eldLog_, *index);
        return {};
    }
    if (verb == "web") {
        // A move exported to RunKeeper links its activity: "_rk:" and the activity's path.
        const std::string mark = "_rk:";
        // The mark has to occur exactly once. For an address ending in "_rk:user/activity/5" the
        // four characters of the mark are skipped and "user/activity/5" is joined to the base with
        // a slash.
        const size_t at = url.find(mark);
        if (at != std::string::npos && url.find(mark, at + 1) == std::string::npos) {
            const std::string base =
                KVServiceSettings::value(KVServiceSettings::Key::RunKeeperWebUrl);
            if (KVServiceSettings::isValidAddress(base))
                ui::Application::shared().openURL(base + "/" + url.substr(at + mark.size()));
        }
        // The page stays: the address opens outside the program.
        return {};
    }
    // A verb not handled above is left to the web view to load, without a new rendering.
    return {true, false};
}

void WkLogDayLogic::openHistory(const std::vector<std::string>& parts) {
    const auto index = parts.size() > 2 ? PageLink::number(parts[2]) : std::nullopt;
    const auto& moves = eldLog_->moves;
    // The sign is tested before the cast to size_t, where a negative index would turn into a huge
    // one.
    if (!index || !moves || *index < 0 || static_cast<size_t>(*index) >= moves->size()) return;
    const auto& move = (*moves)[static_cast<size_t>(*index)];
    if (!move->ex) return;
    // The exercise is loaded first, since neither history call below is told which one to show.
    ctx_.open.exlib.exLoadIdn(move->ex->getIdn(), 2);
    if (ctx_.open.history.state().lastExHistoryViewType == 1)
        ctx_.open.history.showExLogDates(date_);
    else
        ctx_.open.history.showExLogChart();
    // Reached just when a history screen was opened; the early returns leave the flag as it was.
    needsRefresh_ = true;
}

void WkLogDayLogic::openTotals(int dataType) {
    if (ctx_.open.history.state().lastExHistoryViewType == 1)
        ctx_.open.history.showWkTimeDates(date_, dataType);
    else
        ctx_.open.history.showWkTimeChartForType(dataType);
    needsRefresh_ = true;
}

// ---------------------------------------------------------------- the action menu

std::vector<std::string> WkLogDayLogic::menuTitles() {
    // This call fills wkupdItems(), so it has to come before the test that decides on the update
    // entry.
    routine_.prepareToUpdateWk();
    std::vector<std::string> titles{fnd::localized("wkLogDoEmail"), fnd::localized("wkSaveAsWk"),
                                    fnd::localized("wkAddToWk")};
    // 0 stands for an absent entry, which works because position 0 belongs to e-mail. With updates
    // and a connection the two entries get 3 and 4; with the connection alone RunKeeper gets 3.
    indMnuBtnUpdate_ = 0;
    indMnuBtnRK_ = 0;
    if (!routine_.wkupdItems().empty()) {
        indMnuBtnUpdate_ = static_cast<int>(titles.size());
        titles.push_back(fnd::localized("wkUpdate"));
    }
    if (runKeeperConnected()) {
        indMnuBtnRK_ = static_cast<int>(titles.size());
        titles.push_back(fnd::localized("rkSendTo"));
    }
    return titles;
}

WkLogDayLogic::MenuItem WkLogDayLogic::menuItemAt(long index) const {
    switch (index) {
        case 0:
            return MenuItem::Email;
        case 1:
            return MenuItem::SaveAsWk;
        case 2:
            return MenuItem::AddToWk;
        default:
            break;
    }
    // A position without an entry, such as -1 or the closing "Cancel", matches neither and ends as
    // None.
    if (index > 0 && index == indMnuBtnUpdate_) return MenuItem::Update;
    if (index > 0 && index == indMnuBtnRK_) return MenuItem::RunKeeper;
    return MenuItem::None;
}

// ---------------------------------------------------------------- RunKeeper

bool WkLogDayLogic::runKeeperConnected() const {
    return ctx_.web.serviceConnected(KVWebServices::kRunKeeper);
}

std::pair<fnd::AbsTime, fnd::AbsTime> WkLogDayLogic::runKeeperPeriod() const {
    return DayPeriods::forButton(0, date_, fnd::Calendar::current());
}

void WkLogDayLogic::startRunKeeperExport() {
    ctx_.ui.showActIndWithOptions(5);
    const auto period = runKeeperPeriod();
    // The period is computed beforehand and captured by value; the delay lets the run loop turn,
    // so the indicator can appear before the export starts.
    fnd::mainLoop().performAfter(
        0.1,
        [this, period] { ctx_.web.serviceSaveWorkoutsForPeriod(0, period.first, period.second); },
        lifetime_.token());
}

// ---------------------------------------------------------------- e-mail

KVEmailSetup WkLogDayLogic::emailSetup() const {
    return {};
}

// The request is filled after the file has been written, so a false result leaves it untouched.
// The page keeps the detail level chosen on the screen.
bool WkLogDayLogic::exportFile(KVExportRequest& request) const {
    KVModel* kv = ctx_.data.kv();
    if (!kv || !kv->fileInfo()) return false;
    const auto path = std::filesystem::path(kv->fileInfo()->pathTmp()) / "export_wkdaylog.txt";
    // With an error code the removal does not throw, and the code is ignored: a file that is not
    // there yet is no failure.
    std::error_code error;
    std::filesystem::remove(path, error);
    std::string page;
    page.reserve(10240);
    ctx_.open.history.makeWkDayLogHtml(page, false, false, 3, 1, {eldLog_}, dtlLvl_, true, false);
    if (!fnd::FileSystem::writeFileAtomically(path, page)) return false;
    const std::string day = wkLogDayFileDate(date_);
    request.filePath = path.string();
    request.fileName = "Kalvora_Workout_Log_" + day + ".html";
    request.fileDescr = "Your Kalvora workout log for " + day + ".";
    return true;
}
