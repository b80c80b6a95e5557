/*
 * Builds the action menu of the workout log, turns a chosen entry into an action and starts
 * transfers of a period's workouts to or from a fitness service. menuTitles records where each
 * service entry landed, and choiceAt reads those positions, so they describe the menu built last.
 * A period comes from a fixed button or from the dialog, and both ways end in start, which reads
 * service and direction from the sheet's tag.
 */
#include "Classes/history/WkLogActions.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/DayPeriods.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/NetworkStatus.h"

namespace {

// The activity indicator's "please wait" look, and how long it has to be drawn before a
// transfer starts.
constexpr int kWkLogActIndWait = 5;
constexpr double kWkLogServiceDelay = 0.1;

}  // namespace

WkLogActions::WkLogActions(const KVScreenContext& context) : ctx_(context) {}

// The positions depend on the connected services. With only the second one connected, email is 0,
// its send entry 1 and its get entry 2, while the first service's indexes stay at kNoIndex.
std::vector<std::string> WkLogActions::menuTitles() {
    rkExpIndex_ = rkImpIndex_ = uaExpIndex_ = uaImpIndex_ = kNoIndex;
    std::vector<std::string> titles{fnd::localized("wkLogDoEmail")};
    const auto add = [&titles](const char* key, std::int64_t& index) {
        index = static_cast<std::int64_t>(titles.size());
        titles.push_back(fnd::localized(key));
    };
    if (ctx_.web.serviceConnected(KVWebServices::kRunKeeper)) {
        add("rkSendTo", rkExpIndex_);
        add("rkGetFrom", rkImpIndex_);
    }
    if (ctx_.web.serviceConnected(KVWebServices::kUnderArmour)) {
        add("uaSendTo", uaExpIndex_);
        add("uaGetFrom", uaImpIndex_);
    }
    return titles;
}

WkLogActions::Choice WkLogActions::choiceAt(std::int64_t index) const {
    // Negative indexes are refused first; otherwise -99 would match an entry the menu does not
    // hold.
    if (index < 0) return Choice::None;
    if (index == 0) return Choice::Email;
    if (index == rkExpIndex_) return Choice::RKSend;
    if (index == rkImpIndex_) return Choice::RKGet;
    if (index == uaExpIndex_) return Choice::UASend;
    if (index == uaImpIndex_) return Choice::UAGet;
    return Choice::None;
}

bool WkLogActions::canSend() const {
    if (net::NetworkStatus::isReachable()) return true;
    ctx_.ui.showConnectionError();
    return false;
}

std::string WkLogActions::confirmText(int alertTag) {
    return AppShared::trStrFromTxtRes(alertTag == kAlertRKSend ? "msgRKExport" : "msgUAExport")
        .value_or("");
}

// The 0 for an unknown alert is no period sheet's tag, and start ignores it.
int WkLogActions::sheetAfterConfirm(int alertTag) {
    switch (alertTag) {
        case kAlertRKSend:
            return kTagRKSend;
        case kAlertUASend:
            return kTagUASend;
        default:
            return 0;
    }
}

std::string WkLogActions::periodSheetTitle(int sheetTag) {
    switch (sheetTag) {
        case kTagRKGet:
            return "rkGetFrom";
        case kTagRKSend:
            return "rkSendTo";
        case kTagUAGet:
            return "uaGetFrom";
        default:
            return "uaSendTo";
    }
}

std::vector<std::string> WkLogActions::periodTitles() {
    return {fnd::localized("Today"), fnd::localized("Yesterday"), fnd::localized("msrSwDates7Days"),
            fnd::localized("msrSwDatesOther")};
}

void WkLogActions::startFixed(int sheetTag, std::int64_t button) {
    // Button 3 opens the dialog, so it starts nothing here.
    if (button < 0 || button >= kOtherPeriod) return;
    const KVModel* kv = ctx_.data.kv();
    const fnd::AbsTime today = kv != nullptr ? kv->tdDate() : 0;
    start(sheetTag,
          DayPeriods::forButton(static_cast<int>(button), today, fnd::Calendar::current()));
}

std::pair<fnd::AbsTime, fnd::AbsTime> WkLogActions::dialogRange() const {
    const KVModel* kv = ctx_.data.kv();
    const fnd::AbsTime today = kv != nullptr ? kv->tdDate() : 0;
    const auto calendar = fnd::Calendar::current();
    // Six days back, because today is the seventh day of the range.
    return {calendar.adding(calendar.startOfDay(today), fnd::Calendar::Unit::Day, -6), today};
}

void WkLogActions::startFromDialog(int sheetTag, fnd::AbsTime from, fnd::AbsTime to, int maxDays) {
    start(sheetTag, DayPeriods::fromDialog(from, to, maxDays, fnd::Calendar::current()));
}

void WkLogActions::start(int sheetTag, std::pair<fnd::AbsTime, fnd::AbsTime> range) {
    // Lets only the period sheets' tags 2 to 5 through.
    if (sheetTag < kTagRKGet || sheetTag > kTagUASend) return;
    // Relies on the order of the tags: 2 and 3 belong to the first service, 4 and 5 to the second.
    // Renumbering them would send requests to the wrong service.
    const int service =
        sheetTag <= kTagRKSend ? KVWebServices::kRunKeeper : KVWebServices::kUnderArmour;
    const bool send = sheetTag == kTagRKSend || sheetTag == kTagUASend;
    ctx_.ui.showActIndWithOptions(kWkLogActIndWait);
    auto& web = ctx_.web;
    // The callback runs after this method has returned, so range, service and direction are copied
    // into it. The web services are held by reference and must still exist by then.
    fnd::mainLoop().performAfter(
        kWkLogServiceDelay,
        [&web, service, send, range] {
            if (send)
                web.serviceSaveWorkoutsForPeriod(service, range.first, range.second);
            else
                web.serviceGetWorkoutsForPeriod(service, range.first, range.second);
        },
        lifetime_.token());
}

KVEmailSetup WkLogActions::emailSetup() const {
    KVEmailSetup setup;
    setup.info = AppShared::trStrFromTxtRes("msgEmailWkLog").value_or("");
    return setup;
}
