#include "Classes/data/KVModel.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/history/ExLogForMuscleController.h"
#include "Classes/history/PeriodController.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogDatesController.h"
#include "Classes/history/WkLogDayController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/history/WkLogSummary.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"

namespace {

// The screens a return to one training day comes back to.
bool isWkLogScreen(ui::ViewController* screen) {
    return dynamic_cast<WkLogDayController*>(screen) != nullptr ||
           dynamic_cast<WkLogDayEditController*>(screen) != nullptr ||
           dynamic_cast<WkLogSummary*>(screen) != nullptr;
}

}  // namespace

void MyApp::showWkHistory() {
    state_.exercise.reset();
    state_.exHistory.reset();
    hkSyncWorkouts();
    addViewController(std::make_shared<WkLogDatesController>(screenContext(), 0));
}

void MyApp::showWkLogSummaryForYear(int year, int month) {
    addViewController(std::make_shared<WkLogSummary>(screenContext(), year, month));
}

void MyApp::showWkLogForDate(fnd::AbsTime date) {
    addViewController(std::make_shared<WkLogDayController>(screenContext(), date));
}

void MyApp::showWkLogEdit(fnd::AbsTime date) {
    addViewController(std::make_shared<WkLogDayEditController>(screenContext(), date));
}

void MyApp::switchToWkLogEdit(fnd::AbsTime date) {
    switchToViewController(std::make_shared<WkLogDayEditController>(screenContext(), date));
}

void MyApp::switchToWkLog(fnd::AbsTime date) {
    if (auto* stack = activeStack()) {
        while (stack->viewControllers().size() > 1 && !isWkLogScreen(stack->topViewController()))
            stack->popViewController(false);
    }
    switchToViewController(std::make_shared<WkLogDayController>(screenContext(), date));
}

void MyApp::showWkLogCardioForDate(fnd::AbsTime date) {
    showActIndWithOptions(4);
    // The report hides the indicator once its page is drawn.
    fnd::mainLoop().performAfter(
        0.1,
        [this, date] {
            addViewController(std::make_shared<WkLogCardioController>(screenContext(), date));
        },
        lifetime_.token());
}

void MyApp::showWkLogProForDate(fnd::AbsTime date) {
    showActIndWithOptions(4);
    fnd::mainLoop().performAfter(
        0.1,
        [this, date] {
            addViewController(std::make_shared<WkLogProController>(screenContext(), date));
        },
        lifetime_.token());
}

std::shared_ptr<KVMessageController> MyApp::newPeriodDialog(fnd::AbsTime from, fnd::AbsTime to) {
    return std::make_shared<PeriodController>(screenContext(), from, to);
}

void MyApp::showExLogForMuscle(fnd::AbsTime from, fnd::AbsTime to, int msIdn, bool more) {
    addViewController(
        std::make_shared<ExLogForMuscleController>(screenContext(), from, to, msIdn, more));
}

void MyApp::schLoadIfNeeded() {
    if (!kv_) return;
    if (!state_.schedule || schDirty_) {
        state_.schedule = kv_->schLoad();
        if (state_.schedule) state_.schedule->setFirstWeekday(firstWeekday_);
        schDirty_ = false;
        schDatesDirty_ = false;
    } else if (schDatesDirty_) {
        kv_->schLoadDates(*state_.schedule);
        schDatesDirty_ = false;
    }
}
