#include <memory>

#include "Classes/entities/CDay.h"
#include "Classes/history/WkLogDatesController.h"
#include "Classes/routines/SchExport.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkLibrary.h"
#include "Classes/routines/WkUpdateController.h"
#include "Classes/routines/WorkoutsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"

void MyApp::showWorkoutsInSameView(bool sameView) {
    WkLibrary(state_, kv_.get()).reloadWkHeaders();
    auto list = std::make_shared<WorkoutsController>(screenContext(), false, 0, false, true);
    if (sameView)
        switchToViewController(list);
    else
        addViewController(list);
}

void MyApp::showWkHistory() {
    state_.exercise.reset();
    state_.exHistory.reset();
    hkSyncWorkouts();
    addViewController(std::make_shared<WkLogDatesController>(screenContext(), 0));
}

void MyApp::showWorkoutDetailsForIdn(int wkIdn, bool resumeEditing, bool alertPlnPerfOpt) {
    if (restoringGUI_) {
        nowShowWorkoutDetailsForIdn(wkIdn, resumeEditing, false);
        return;
    }
    showActIndWithOptions(1);
    fnd::mainLoop().scheduleTimer(
        0.05, false,
        [this, wkIdn, resumeEditing, alertPlnPerfOpt](fnd::Timer&) {
            nowShowWorkoutDetailsForIdn(wkIdn, resumeEditing, alertPlnPerfOpt);
        },
        lifetime_.token());
}

void MyApp::nowShowWorkoutDetailsForIdn(int wkIdn, bool resumeEditing, bool alertPlnPerfOpt) {
    WkDetailsLogic::openRoutine(screenContext(), wkIdn, resumeEditing);
    hideActIndMsg();
    auto screen = std::make_shared<WkDetailsController>(screenContext(), false, 0, 0, false);
    screen->setEditingOnLoad(resumeEditing);
    screen->setAlertPlnPerfOpt(alertPlnPerfOpt);
    addViewController(screen);
}

void MyApp::showWorkoutDayModal(int dayNum) {
    if (!navController_ || !state_.workout) return;
    auto screen = std::make_shared<WkDetailsController>(screenContext(), false, 0, 0, true);
    screen->setShowOnlyDayNum(dayNum);
    ui::ViewController* presenter = navController_.get();
    while (presenter->presentedViewController() != nullptr)
        presenter = presenter->presentedViewController();
    presenter->presentViewController(screen, true);
}

bool MyApp::reloadWkHeadersIfNeeded() {
    return WkLibrary(state_, kv_.get()).reloadWkHeadersIfNeeded();
}

void MyApp::invalidateWkHeaders() {
    WkLibrary(state_, kv_.get()).invalidateWkHeaders();
}

void MyApp::loadWorkoutIfNeeded(int wkIdn) {
    WkLibrary(state_, kv_.get()).loadWorkoutIfNeeded(wkIdn);
}

bool MyApp::saveWorkout(const std::shared_ptr<Workout>& wk) {
    return WkLibrary(state_, kv_.get()).saveWorkout(wk);
}

void MyApp::wkClearDays() {
    WkLibrary(state_, kv_.get()).wkClearDays();
}

bool MyApp::reloadWkDaysIfNeeded() {
    return WkLibrary(state_, kv_.get()).reloadWkDaysIfNeeded();
}

void MyApp::presentWkUpdate(ui::ViewController& from, std::shared_ptr<CDay> wday,
                            std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items,
                            KVMessageDelegate* delegate) {
    auto screen = std::make_shared<WkUpdateController>(screenContext(), std::move(wday),
                                                       std::move(lday), std::move(items));
    screen->setMessageDelegate(delegate);
    from.presentViewController(screen, true, nullptr);
}

bool MyApp::schExportFile(const Schedule& schedule, KVExportRequest& request) {
    return SchExport(screenContext()).write(schedule, request);
}
