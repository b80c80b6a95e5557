/*
 * Builds the body measurement screens and hands them to the navigation, so that callers pass ids,
 * units and a side instead of knowing the controllers. The show methods add a screen and the
 * switch methods go through `switchToViewController`. Opening the chart, table or comparison also
 * records a view type in the shared state: 1 for the table, 0 for the other two. The chart and
 * table request a health sync before their controller is built.
 */
#include "Classes/measure/MeasureScreenOpeners.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/measure/GoalEditController.h"
#include "Classes/measure/MsrLogChartController.h"
#include "Classes/measure/MsrLogCompareController.h"
#include "Classes/measure/MsrLogDatesController.h"
#include "Classes/measure/MsrLogPicsController.h"
#include "Classes/measure/MsrRootController.h"

MeasureScreenOpeners::MeasureScreenOpeners(const KVScreenContext& context, KVOpenerHost& host)
    : ctx_(context), host_(host) {}

void MeasureScreenOpeners::syncHealthBeforeHistory() {
    ctx_.web.hkSyncMeasurements();
}

void MeasureScreenOpeners::showCalculators() {
    ctx_.nav.addViewController(std::make_shared<MsrRootController>(ctx_));
}

void MeasureScreenOpeners::showLogChartForMsr(int msrIdn, int units, int side) {
    syncHealthBeforeHistory();
    auto chart = std::make_shared<MsrLogChartController>(ctx_, msrIdn, side);
    // Units 4 (the calculators') leave the chart imperial.
    chart->setSelectedUnits(units == 4 ? 0 : units);
    ctx_.nav.addViewController(chart);
    state_.lastMsrHistoryViewType = 0;
}

void MeasureScreenOpeners::showPicsForMsr(int msrIdn) {
    ctx_.nav.addViewController(std::make_shared<MsrLogPicsController>(ctx_, msrIdn));
}

// The units are set before the navigation gets the controller, so the table does not first appear
// in another unit. The 1 recorded at the end marks the table as the last history view.
void MeasureScreenOpeners::switchToMsrLogTableWithUnits(int units, int msrIdn, int side) {
    syncHealthBeforeHistory();
    auto table = std::make_shared<MsrLogDatesController>(ctx_, msrIdn, side);
    table->setSelectedUnits(units);
    ctx_.nav.switchToViewController(table);
    state_.lastMsrHistoryViewType = 1;
}

void MeasureScreenOpeners::switchToMsrLogChartWithUnits(int units, int msrIdn, int side) {
    syncHealthBeforeHistory();
    auto chart = std::make_shared<MsrLogChartController>(ctx_, msrIdn, side);
    chart->setSelectedUnits(units);
    ctx_.nav.switchToViewController(chart);
    state_.lastMsrHistoryViewType = 0;
}

// With an incomplete profile the basic statistics screen opens from `from` instead, and the method
// returns before touching the navigation or the recorded view type. The caller has to ask again
// once the profile is filled in.
void MeasureScreenOpeners::switchToMsrLogCompareWithUnits(int units, int msrIdn, int side,
                                                          ui::ViewController* from) {
    if (!host_.profileComplete()) {
        host_.showUserBasicStats(from);
        return;
    }
    auto screen = std::make_shared<MsrLogCompareController>(ctx_, msrIdn, side);
    screen->setSelectedUnits(units);
    ctx_.nav.switchToViewController(screen);
    state_.lastMsrHistoryViewType = 0;
}

// The last value and the delegate are set before the dialog is shown, so it has both when it
// appears. `devPad()` chooses between a popover from the host and a modal presentation from
// `from`. The caller gets the dialog back in either case.
std::shared_ptr<KVMessageController> MeasureScreenOpeners::presentGoalEdit(
    ui::ViewController& from, MsrGoalStruct& goal, int msrType, const std::string& name, int units,
    double lastVal, double lastDt, KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<GoalEditController>(ctx_, goal, msrType, name, units);
    dialog->setLast(lastVal, lastDt);
    dialog->setMessageDelegate(delegate);
    if (ctx_.ui.devPad())
        host_.presentInPopover(dialog);
    else
        from.presentViewController(dialog, true);
    return dialog;
}
