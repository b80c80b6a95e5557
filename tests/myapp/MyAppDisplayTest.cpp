/*
 * Finds an exercise fit for logging and opens its log of today by way of the start options.
 */
#include "tests/myapp/MyAppDisplayTest.h"

#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/MyNavigationController.h"

std::shared_ptr<Exercise> MyAppDisplayTest::weightsExercise() {
    // Tries the ids 1 to 399 in order and gives null when none fits.
    for (int idn = 1; idn < 400; ++idn)
        if (auto e = app->kv()->exercises().exByIdn(idn, true);
            e && e->getExType() == 2 && !e->getWgtx2())
            return e;
    return nullptr;
}

ExLogMoveController* MyAppDisplayTest::openTodaysLog(const std::shared_ptr<Exercise>& ex) {
    // The call that opens the options takes no exercise, so the selection must be set first.
    exlibSelection(app->exlibOpeners()).exercise = ex;
    app->screenContext().open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
    loop.advance(1);
    tapNamed("btnTbLog");
    return dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
}
