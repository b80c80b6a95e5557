#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/SchDay.h"
#include "Classes/shell/KVPlaceholderDialog.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"

void MyApp::showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay, fnd::AbsTime schDate,
                                      std::int32_t sessionNum) {
    const auto uid = static_cast<std::uint32_t>(schDay ? schDay->uid : 0);
    state_.sdUid = uid + (sessionNum >= 1 && sessionNum <= 4 ? sessionNum - 1 : 0);
    if (restoringGUI_) return;
    refreshCurrentDateIfNeeded();
    refreshLocaleIfNeeded();
    placeholders_.record(
        "showExLogOptionsForSchDay",
        {std::to_string(uid), KVPlaceholders::wholeArg(schDate), std::to_string(sessionNum)});
    auto dialog = std::make_shared<KVPlaceholderDialog>("ExLogOptionsController", screenContext());
    dialog->setMessageDelegate(this);
    if (devPad_)
        presentInPopover(dialog);
    else if (navController_)
        navController_->presentViewController(dialog, true);
}

void MyApp::addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) {
    state_.sdUid = sdUid;
    placeholders_.record("addExLogMoveForDate",
                         {KVPlaceholders::wholeArg(date), std::to_string(sdUid)});
}

void MyApp::loadBdyWgtsIfNeeded() {
    if (state_.bdyWgts.empty() && kv_) state_.bdyWgts = kv_->msrForExs(0, 0, 0);
}

int MyApp::exLogChartUnits() {
    const auto& ex = state_.exercise;
    const bool cardio = ex && ex->exType == Exercise::kTypeCardio;
    int units = 2;
    if (state_.exHistory && !state_.exHistory->empty()) {
        const auto& last = state_.exHistory->back();
        units = cardio ? last->dstunit : last->wgtunit;
    } else if (kv_) {
        units = cardio ? kv_->exlogDistUnitForExType(Exercise::kTypeCardio)
                       : kv_->exlogWgtUnitForExType(ex ? ex->exType : Exercise::kTypeWeights);
    }
    // 2 or more is not known, and so is the data layer's -1 for a type never logged.
    return units == 0 || units == 1 ? units : defMetricOrImperial();
}

int MyApp::validCmpStatsType(int statsType, int exType) {
    static constexpr int kWeightTypes[] = {0, 4, 6, 12, 14};
    static constexpr int kOtherTypes[] = {16, 20, 24, 25, 26};
    const auto& valid = exType == Exercise::kTypeWeights ? kWeightTypes : kOtherTypes;
    for (int type : valid)
        if (type == statsType) return statsType;
    return valid[0];
}

bool MyApp::profileComplete() const {
    const auto slot = currentSlot();
    return slot && slot->age != 0 && slot->gender != 2;
}

void MyApp::showUserBasicStats(ui::ViewController* from) {
    placeholders_.record("showUserBasicStats");
    auto dialog =
        std::make_shared<KVPlaceholderDialog>("UserBasicStatsController", screenContext());
    dialog->setMessageDelegate(dynamic_cast<KVMessageDelegate*>(from));
    if (devPad_)
        presentInPopover(dialog);
    else if (from != nullptr)
        from->presentViewController(dialog, true);
}

void MyApp::showExLogDates(fnd::AbsTime date) {
    addViewController(placeholder("showExLogDates", {KVPlaceholders::wholeArg(date)},
                                  "ExLogDatesController", 82));
    state_.lastExHistoryViewType = 1;
}

void MyApp::showExLogChart() {
    loadBdyWgtsIfNeeded();
    const int units = exLogChartUnits();
    addViewController(
        placeholder("showExLogChart", {std::to_string(units)}, "ExLogChartController"));
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToExLogTableWithUnits(int units) {
    switchToViewController(placeholder("switchToExLogTableWithUnits", {std::to_string(units)},
                                       "ExLogDatesController", 82));
    state_.lastExHistoryViewType = 1;
}

void MyApp::switchToExLogChartWithUnits(int units) {
    loadBdyWgtsIfNeeded();
    switchToViewController(placeholder("switchToExLogChartWithUnits", {std::to_string(units)},
                                       "ExLogChartController"));
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToExLogCompareWithUnits(int units, ui::ViewController* from) {
    if (!profileComplete()) {
        showUserBasicStats(from);
        return;
    }
    switchToViewController(placeholder("switchToExLogCompareWithUnits", {std::to_string(units)},
                                       "ExLogCompareController"));
    state_.lastExHistoryViewType = 0;
}

void MyApp::showWkTimeDates(fnd::AbsTime date, int dataType) {
    addViewController(placeholder("showWkTimeDates",
                                  {KVPlaceholders::wholeArg(date), std::to_string(dataType)},
                                  "WkTimeDatesController"));
    state_.lastExHistoryViewType = 1;
}

void MyApp::showWkTimeChartForType(int dataType) {
    addViewController(
        placeholder("showWkTimeChartForType", {std::to_string(dataType)}, "WkTimeChartController"));
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToWkTimeTableForType(int dataType) {
    switchToViewController(placeholder("switchToWkTimeTableForType", {std::to_string(dataType)},
                                       "WkTimeDatesController"));
    state_.lastExHistoryViewType = 1;
}

void MyApp::switchToWkTimeChartForType(int dataType) {
    switchToViewController(placeholder("switchToWkTimeChartForType", {std::to_string(dataType)},
                                       "WkTimeChartController"));
    state_.lastExHistoryViewType = 0;
}

void MyApp::switchToWkTimeCompare() {
    switchToViewController(placeholder("switchToWkTimeCompare", {}, "WkTimeCompareController"));
    state_.lastExHistoryViewType = 0;
}
