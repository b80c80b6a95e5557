/*
 * Opens the routine move editor on a real user file and checks that an edit is stored in the
 * routine and not in the log. The test saves a small routine, makes it the current one, shows the
 * screen and types through the UI driver. It then reads the weights directly from the database, so
 * the result does not depend on objects held in memory. Finally it opens the move's settings from
 * the header.
 */
#include "Classes/exlog/WkMoveController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogMoveSettingsController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The weight of a routine set as the user file holds it.
double storedRoutineWeight(const std::string& path, int wk, int setnum) {
    // The result is text, and "?" stands for no stored value. It becomes -1, which no weight in
    // this test equals, so a missing row fails the comparison.
    const std::string weight = kvtest::storedText(
        path, "SELECT weight FROM wset WHERE wk = " + std::to_string(wk) +
                  " AND daynum = 1 AND movenum = 1 AND setnum = " + std::to_string(setnum));
    return weight == "?" ? -1 : std::stod(weight);
}

TEST(WkMoveController, EditsTheRoutinesMoveAndNeverTheLog) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    std::shared_ptr<Exercise> weights;
    // Looks for the first exercise of type 2, so the test depends on no fixed number in the
    // library.
    for (int idn = 1; idn < 400 && !weights; ++idn)
        if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 2)
            weights = ex;
    ASSERT_TRUE(weights);
    auto wk = std::make_shared<Workout>();
    wk->idn = -7;
    wk->name = "Mine";
    auto day = std::make_shared<CDay>(wk.get());
    day->moves.emplace();
    auto move = std::make_shared<WMove>(0, 1, weights);
    move->sets.emplace();
    // Three equal sets, so that a change to one of them can be told from a change to all.
    for (int i = 0; i < 3; ++i) {
        auto set = std::make_shared<WSet>();
        set->weight = 10;
        set->reps = 8;
        move->sets->push_back(set);
    }
    day->moves->push_back(move);
    wk->days.push_back(day);
    ASSERT_TRUE(ctx.model().routines().wkSave(*wk));
    // Set before the screen is created, since the opener below works on the routine held in this
    // state.
    ctx.routinesState.workout = wk;
    const std::string path = ctx.model().fileInfo()->pathDb();
    // Shows that the query finds the saved row and that the later 80 comes from the edit.
    ASSERT_DOUBLE_EQ(storedRoutineWeight(path, wk->idn, 1), 10);

    auto screen = std::make_shared<WkMoveController>(
        ctx.context(), ExlogScreenOpeners::followedRoutine(ctx.context()), 0, 0, false);
    ctx.show(screen);
    auto& d = ctx.driver();
    auto* name = d.find<ui::Label>("lblHeaderName");
    ASSERT_TRUE(name);
    // The entry number before the name.
    EXPECT_EQ(name->text(), "1. " + weights->getName());
    auto* tbl = d.find<ui::TableView>("tbl");
    ASSERT_TRUE(tbl);
    ASSERT_EQ(tbl->numberOfRows(0), 3);
    auto* cell = dynamic_cast<ExLogWgtSetCell*>(d.cellAt(*tbl, {0, 0}));
    // Field 1 holds the weight. The cast also makes sure that the row uses the weight cell.
    ASSERT_TRUE(cell && cell->field(1));
    ASSERT_TRUE(d.replaceText(*cell->field(1), "80")) << d.lastError();
    // Ending the edit commits the typed text, so the file is read only after this.
    ASSERT_TRUE(d.endEditing()) << d.lastError();

    EXPECT_DOUBLE_EQ(storedRoutineWeight(path, wk->idn, 1), 80);
    // The neighbouring set must keep its 10, as an edit concerns one set.
    EXPECT_DOUBLE_EQ(storedRoutineWeight(path, wk->idn, 2), 10);
    const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    auto logged = ctx.model().log().exlogELDay(today, nullptr);
    // Either no log day exists for today or it has no moves; both mean that nothing was logged.
    EXPECT_TRUE(!logged || !logged->moves || logged->moves->empty());

    // The header bar's gear opens the move's settings (its maximums) over the editor.
    auto* gear = d.find<ui::Button>("btnSettings");
    ASSERT_TRUE(gear);
    ASSERT_TRUE(d.tap(*gear)) << d.lastError();
    EXPECT_TRUE(
        dynamic_cast<ExLogMoveSettingsController*>(ctx.navController()->presentedViewController()));
    screen.reset();
}

}  // namespace
