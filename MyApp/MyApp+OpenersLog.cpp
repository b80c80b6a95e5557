#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "MyApp/MyApp.h"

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
