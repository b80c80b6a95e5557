/*
 * Types a weight into the first of ten set rows and checks that it is stored on that set even if
 * the row is scrolled away, refreshed by a running rest timer or hit by a save from the watch
 * before the editing ends. The fixture opens the log screen on a test context; the tests act
 * through the driver, let the run loop finish and read the sets back from the log. A second suite
 * on the same fixture covers a weight out of range.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// What happens to a set row while a weight typed into it is not stored yet.
enum class Meanwhile { ScrolledOutOfView, RestTimerTicks, WatchSavesAnotherSet };

// Today's log of a weights move with ten sets (the first three 10 x 50); a weight of 55 is typed
// into the first set's row and, before the editing ends, the row is taken away or refilled.
class ExLogTypedValueTest : public ::testing::TestWithParam<Meanwhile> {
  protected:
    ExLogTypedValueTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
        weights = ExLogTestExercises(ctx.model(), 0).weights;
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // The timers of slots 0 and 1 stop while the screen still exists. As ctx is declared first, it
    // is destroyed last and outlives the screen.
    ~ExLogTypedValueTest() override {
        for (int slot : {0, 1}) ctx.stopTimer(slot);
        screen.reset();
    }

    ui::testing::Driver& d() { return ctx.driver(); }
    ui::TableView& table() { return *d().find<ui::TableView>("tbl"); }
    // Null when the row holds another kind of cell. The lookup is repeated on each call, because
    // the table may have put a different cell in the row.
    ExLogWgtSetCell* cell(int row) {
        return dynamic_cast<ExLogWgtSetCell*>(d().cellAt(table(), {0, row}));
    }
    std::vector<std::shared_ptr<WSet>> stored() {
        return storedSetsOfFirstMove(ctx.model(), today);
    }
    // Today's log of the weights move, shown, with its first three sets typed.
    void openLogWithThreeSets() {
        // An ASSERT leaves just this helper, not the test that called it; callers therefore look
        // at HasFatalFailure() before they go on.
        ASSERT_TRUE(weights);
        weights->tmType = 0;
        ctx.exlibState.exercise = weights;
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        ASSERT_TRUE(typeThreeSets(d()));
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_P(ExLogTypedValueTest, ATypedWeightIsStoredOnItsSetWhenTheEditingEnds) {
    openLogWithThreeSets();
    if (HasFatalFailure()) return;
    auto* sets = d().find<ui::SegmentedControl>("sgmSets");
    ASSERT_TRUE(sets);
    for (int added = 0; added < 7; ++added)
        ASSERT_TRUE(d().tapSegment(*sets, 2)) << d().lastError();
    ASSERT_EQ(stored().size(), 10u);
    if (GetParam() == Meanwhile::RestTimerTicks)
        ASSERT_TRUE(screen->timerBar().startTimerInd(1, 0, true, cell(0)));

    ASSERT_TRUE(cell(0));
    ASSERT_TRUE(d().replaceText(*cell(0)->field(1), "55")) << d().lastError();
    switch (GetParam()) {
        case Meanwhile::ScrolledOutOfView: {
            const auto& bounds = table().bounds();
            // The loop ends as soon as row 0 has no cell. Four drags, each of the table's height
            // less 20 points, are the limit, so a table that does not scroll fails the check below
            // instead of looping for ever.
            for (int drags = 0; drags < 4 && table().cellForRow({0, 0}); ++drags)
                ASSERT_TRUE(d().drag(table(), {bounds.width / 2, bounds.y + bounds.height - 10},
                                     {bounds.width / 2, bounds.y + 10}))
                    << d().lastError();
            ASSERT_EQ(table().cellForRow({0, 0}), nullptr) << "the row is still shown";
            // The editing ended on the way out: the set's weight shows as changed.
            EXPECT_TRUE(screen->session().position().moveStates()[0].isChangedField(1, {0, 0}));
            break;
        }
        case Meanwhile::RestTimerTicks:
            // A little over ten seconds, so that the stored rest can be checked for at least 10.
            ctx.loop().advance(10.1);
            EXPECT_EQ(cell(0)->field(1)->text(), "55");
            break;
        case Meanwhile::WatchSavesAnotherSet:
            // The watch writes set 1 while set 0 is being edited: the save must not drop the
            // unfinished 55, nor be lost itself.
            screen->awSaveSet({{"msg", "wssave"},
                               {"im", 0},
                               {"is", 1},
                               {"ie", weights->getIdn()},
                               {"s", R"({"rp": 12, "w": 62.5})"}});
            ctx.loop().runUntilIdle();
            EXPECT_EQ(cell(0)->field(1)->text(), "55");
            break;
    }
    // In the scrolled case the editing has ended already, and ending it again must not change the
    // result.
    d().endEditing();
    ctx.loop().runUntilIdle();

    const auto after = stored();
    ASSERT_EQ(after.size(), 10u);
    EXPECT_DOUBLE_EQ(after[0]->weight, 55);
    // A cell reused for another row could carry the 55 to the wrong set, so the other nine are
    // checked as well.
    for (size_t i = 1; i < after.size(); ++i) EXPECT_NE(after[i]->weight, 55) << "set " << i;
    if (GetParam() == Meanwhile::RestTimerTicks) EXPECT_GE(after[0]->rest, 10);
    if (GetParam() == Meanwhile::WatchSavesAnotherSet) {
        EXPECT_EQ(after[1]->reps, 12);
        EXPECT_EQ(after[1]->weight, 62.5);
    }
    EXPECT_EQ(cell(0)->field(1)->text(), "55");
}

using ExLogTypedRangeTest = ExLogTypedValueTest;

// A weight beyond what any set can hold is not stored, whichever way the editing ends: the field
// shows it in red and the range is said; the set keeps its weight. The next value is stored.
TEST_F(ExLogTypedRangeTest, AWeightOutsideItsRangeIsNotStoredAndTheRangeIsSaid) {
    // This suite runs on the parameterized fixture without parameters, so GetParam() must not be
    // called in it.
    openLogWithThreeSets();
    if (HasFatalFailure()) return;
    // The limit is the same weight in both units: 1500 kg are about 3306.93 lb. 5000 lies beyond
    // it in either unit, 55 within it.
    const bool pounds = cell(0)->row().move()->wgtunit == 0;

    ASSERT_TRUE(d().replaceText(*cell(0)->field(1), "5000")) << d().lastError();
    d().endEditing();
    ctx.loop().runUntilIdle();
    EXPECT_DOUBLE_EQ(stored()[0]->weight, 50);
    ASSERT_TRUE(d().alert());
    EXPECT_EQ(d().alert()->message(), pounds ? "Weight: enter a value from 0 to 3306.93 lb."
                                             : "Weight: enter a value from 0 to 1500 kg.");
    ASSERT_TRUE(d().answerAlert(0)) << d().lastError();
    // The refused text stays in the field to be corrected, although the set still holds 50.
    EXPECT_EQ(cell(0)->field(1)->text(), "5000");
    EXPECT_EQ(cell(0)->field(1)->textColor(), ctx.theme().clrRedText);

    ASSERT_TRUE(d().replaceText(*cell(0)->field(1), "55")) << d().lastError();
    EXPECT_NE(cell(0)->field(1)->textColor(), ctx.theme().clrRedText);
    d().endEditing();
    ctx.loop().runUntilIdle();
    EXPECT_FALSE(d().alert());
    EXPECT_DOUBLE_EQ(stored()[0]->weight, 55);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExLogTypedValueTest,
                         ::testing::Values(Meanwhile::ScrolledOutOfView, Meanwhile::RestTimerTicks,
                                           Meanwhile::WatchSavesAnotherSet),
                         [](const auto& info) {
                             // The returned text becomes the end of the test's name, so it must
                             // differ for each value and hold just letters, digits or underscores.
                             switch (info.param) {
                                 case Meanwhile::ScrolledOutOfView:
                                     return std::string("ScrolledOutOfView");
                                 case Meanwhile::RestTimerTicks:
                                     return std::string("RestTimerTicks");
                                 default:
                                     return std::string("WatchSavesAnotherSet");
                             }
                         });

}  // namespace
