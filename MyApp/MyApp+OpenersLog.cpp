#include "Classes/data/KVModel.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/routines/SchEditController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"

void MyApp::showNewSchedule() {
    showActIndWithOptions(0);
    fnd::mainLoop().scheduleTimer(
        0.01, false, [this](fnd::Timer&) { showNewScheduleTimerAction(); }, lifetime_.token());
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
    if (kv_) kv_->wkLoadForIds(std::vector<int>(sch->wkIds.begin(), sch->wkIds.end()));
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
