#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/history/ExLogForMuscleController.h"
#include "Classes/history/PeriodController.h"
#include "Classes/history/WkLogCardioController.h"
#include "Classes/history/WkLogDayController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkLogProController.h"
#include "Classes/history/WkLogSummary.h"
#include "Classes/routines/SchEditController.h"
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

void MyApp::showNewSchedule() {
    showActIndWithOptions(0);
    fnd::mainLoop().scheduleTimer(
        0.01, false, [this](fnd::Timer&) { showNewScheduleTimerAction(); }, lifetime_.token());
}

void MyApp::schLoadIfNeeded() {
    if (!kv_) return;
    if (!state_.schedule || schDirty_) {
        state_.schedule = kv_->routines().schLoad();
        if (state_.schedule) state_.schedule->setFirstWeekday(firstWeekday_);
        schDirty_ = false;
        schDatesDirty_ = false;
    } else if (schDatesDirty_) {
        kv_->routines().schLoadDates(*state_.schedule);
        schDatesDirty_ = false;
    }
}

void MyApp::showNewScheduleTimerAction() {
    schLoadIfNeeded();
    std::shared_ptr<Schedule> sch;
    if (state_.schedule) {
        sch = state_.schedule->copy();
    } else {
        sch = std::make_shared<Schedule>();
        sch->idn = 1;
        sch->stype = 0;
        sch->setFirstWeekday(firstWeekday_);
    }
    const auto& wk = state_.workout;
    bool manyRoutinesTip = false;
    if (wk && !sch->hasWkIdn(wk->idn)) {
        sch->wkIds.push_back(wk->idn);
        manyRoutinesTip = true;
    }
    if (sch->empty()) {
        // The routine's days one per weekday in order; a rest day of the routine (loaded and
        // without moves) stays a free weekday and the days after it still follow.
        sch->orderedDays.clear();
        for (size_t i = 0; i < 7; ++i) {
            auto day = std::make_shared<SchDay>();
            if (wk && i < wk->days.size()) {
                const auto& wkDay = wk->days[i];
                const bool restDay = wkDay->moves && wkDay->moves->empty();
                if (!restDay) day->wdUids()[0] = wkDay->uid;
            }
            sch->orderedDays.push_back(day);
        }
    }
    if (kv_) kv_->routines().wkLoadForIds(std::vector<int>(sch->wkIds.begin(), sch->wkIds.end()));
    addViewController(std::make_shared<SchEditController>(screenContext(), *sch, manyRoutinesTip));
    hideActIndMsg();
}

std::shared_ptr<KVMessageController> MyApp::presentORMActForMove(ui::ViewController& from,
                                                                 std::shared_ptr<WMove> move,
                                                                 KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<ORMActController>(screenContext(), std::move(move));
    dialog->setMessageDelegate(delegate);
    from.presentViewController(dialog, true);
    return dialog;
}
