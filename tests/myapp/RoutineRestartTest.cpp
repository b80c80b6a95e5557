/*
 * Drives the whole app through launch, edit, save and relaunch to check what becomes of a
 * routine's unsaved changes. A routine is committed to the store and opened by its idn through the
 * screen context, then changed in the copy held by the details screen. The stored routine and the
 * edit copy are read separately, so a test can tell which of them changed. The loop is advanced
 * after navigation, before the top controller is read.
 */
#include <gtest/gtest.h>

#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertController.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/routines/WkTestRoutines.h"

namespace {

// Null when the top screen is of another kind, so callers assert the result before using it.
WkDetailsController* topDetails(MyApp& app) {
    return dynamic_cast<WkDetailsController*>(app.navController()->topViewController());
}

TEST_F(MyAppTest, ARoutineLeftInEditModeReopensWithItsUnsavedChanges) {
    ASSERT_TRUE(launch());
    auto mine = commitNewRoutine(*app->kv(), "Before", {{1}});
    ASSERT_TRUE(mine);
    app->screenContext().open.routines.showWorkoutDetailsForIdn(mine->idn, false, false);
    loop.advance(1);
    auto* details = topDetails(*app);
    ASSERT_TRUE(details);
    details->setEditing(true, false);
    auto& wk = *details->logic().workout();
    wk.name = "Unsaved";
    // Writes the new name to the edit copy; the stored routine still reads "Before" at the end of
    // the test.
    ASSERT_TRUE(app->kv()->routines().wkUpdateHdr(wk, true));
    app->saveNavState();

    // The second launch must rebuild the edit from what was saved, so the details pointer is
    // looked up again afterwards.
    ASSERT_TRUE(launch());
    loop.advance(1);
    details = topDetails(*app);
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->isEditing());
    EXPECT_EQ(details->logic().workout()->name, "Unsaved");
    EXPECT_EQ(app->kv()->routines().wkByIdn(mine->idn)->name, "Before");
}

TEST_F(MyAppTest, CancellingLeavesTheStoredRoutineAndTheNextEditStartsFromIt) {
    ASSERT_TRUE(launch());
    auto mine = commitNewRoutine(*app->kv(), "Stored", {{1}});
    app->screenContext().open.routines.showWorkoutDetailsForIdn(mine->idn, false, false);
    loop.advance(1);
    auto* details = topDetails(*app);
    ASSERT_TRUE(details);
    details->editSaveAction();
    loop.advance(1);
    ASSERT_TRUE(details->isEditing());
    details->logic().workout()->name = "Changed";
    ASSERT_TRUE(app->kv()->routines().wkUpdateHdr(*details->logic().workout(), true));
    app->viewBackAction();
    loop.advance(1);
    EXPECT_EQ(app->routinesOpeners().state().workout, nullptr);
    EXPECT_EQ(app->kv()->routines().wkByIdn(mine->idn)->name, "Stored");

    app->screenContext().open.routines.showWorkoutDetailsForIdn(mine->idn, false, false);
    loop.advance(1);
    details = topDetails(*app);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->logic().workout()->name, "Stored");
    details->editSaveAction();
    loop.advance(1);
    // The new edit copy is seeded from the stored routine, so "Changed" from the cancelled edit
    // must not turn up here.
    EXPECT_EQ(app->kv()->routines().wkTmpByIdn(mine->idn)->name, "Stored");
}

TEST_F(MyAppTest, ARoutineOpenedWithThePlannedPerformanceHintShowsItOnce) {
    ASSERT_TRUE(launch());
    auto mine = commitNewRoutine(*app->kv(), "From a log", {{1}});
    app->screenContext().open.routines.showWorkoutDetailsForIdn(mine->idn, false, true);
    loop.advance(1);
    auto* alert =
        dynamic_cast<ui::AlertController*>(app->navController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), fnd::Bundle::main().localizedString("wkSchedPerfSwS"));
}

}  // namespace
