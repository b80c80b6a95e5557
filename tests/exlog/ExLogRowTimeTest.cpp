/*
 * Drives the log screen by taps and picker turns to check how the time of a set is edited. A
 * picked time shows in the field at once, reaches the database with OK or when another field or
 * the stopwatch takes over, and is dropped by Cancel. The tests first find a fitting exercise,
 * open the log on it and then work on the cells of its set rows. Stored times are read back with a
 * separate query, so a value that only changed on screen does not pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The log of today with a move whose set rows hold a time, of an exercise whose times are
// hours, minutes and seconds (`tmType` 0) or minutes, seconds and tenths (1).
class ExLogRowTimeTest : public ::testing::Test {
  protected:
    ExLogRowTimeTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // The screen was built on the context that `ctx` hands out, so it is released while `ctx` is
    // still alive.
    ~ExLogRowTimeTest() override { screen.reset(); }

    // Returns the first exercise numbered 1 to 499 that fits, or null when there is none, which
    // the tests assert against before opening the log.
    std::shared_ptr<Exercise> timedExercise(int32_t tmType) {
        for (int idn = 1; idn < 500; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (!ex || (ex->getExType() != 2 && ex->getExType() != 5) || ex->getWgtx2() ||
                ex->getTmType() != tmType)
                continue;
            // A throwaway move works out which values the exercise logs. Bit 32 is the time, and
            // the same number finds the time field in a cell.
            WMove m(0, 0, ex);
            m.collectActLogVals();
            if (m.actLogVals & 32) return ex;
        }
        return nullptr;
    }
    void openLog(const std::shared_ptr<Exercise>& ex) {
        // The exercise is set before the screen is made, and `storedTime` later takes the exercise
        // number for its query from here.
        ctx.exlibState.exercise = ex;
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    ExLogWgtSetCell& cell(int row) {
        auto* tbl = d().find<ui::TableView>("tbl");
        return *dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*tbl, {0, row}));
    }
    // The time of the shown move's set as plain SQLite reads it from the user file; -1 without
    // that set.
    double storedTime(int setInd) {
        const std::string sql =
            "SELECT s.tm FROM exlogset s JOIN exlog l ON l.dt = s.dt AND l.movenum = s.movenum "
            "WHERE l.ex = " +
            std::to_string(ctx.exlibState.exercise->idn) +
            " AND s.setnum = " + std::to_string(setInd + 1);
        const std::string tm = kvtest::storedText(ctx.model().fileInfo()->pathDb(), sql);
        return tm == "?" ? -1 : std::stod(tm);
    }

    kvtest::TestScreenContext ctx;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

// One kind of time with the turns that enter it. Hours 1, minutes 2 and seconds 5 make 3600 + 120
// + 5 = 3725; minutes 2, seconds 5 and tenths 5 make 120 + 5 + 0.5 = 125.5.
struct RowTimeCase {
    int32_t tmType;
    std::vector<int> rowsPerComponent;
    // (component, row) turned in the picker.
    std::vector<std::pair<int, int>> picks;
    double seconds;
    std::string caption;
    // A second choice, cancelled.
    std::pair<int, int> cancelled;
    std::string cancelledCaption;
};

TEST_F(ExLogRowTimeTest, ATimeIsPickedIntoTheRowStoredWithOKAndPutBackByCancel) {
    const RowTimeCase cases[] = {
        {0, {24, 60, 60}, {{0, 1}, {1, 2}, {2, 5}}, 3725, "1:02:05", {1, 10}, "1:10:05"},
        {1, {60, 60, 10}, {{0, 2}, {1, 5}, {2, 5}}, 125.5, "2:05.5", {1, 59}, "2:59.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmType);
        // The screen of the round before goes first, so that it does not live on while the
        // exercise is changed for the next one.
        screen.reset();
        auto ex = timedExercise(c.tmType);
        ASSERT_TRUE(ex);
        openLog(ex);
        auto& pickers = ctx.pickers();
        auto& field = *cell(0).field(32);
        // Taken before the edit: a time that is picked but not yet stored shows in another colour,
        // and the return to this one marks the end of the edit.
        const auto normal = field.textColor();

        ASSERT_TRUE(d().tap(field)) << d().lastError();
        EXPECT_FALSE(field.isEditing());  // no keyboard
        auto& pcr = pickers.pcr();
        ASSERT_FALSE(pcr.isHidden());
        ASSERT_EQ(pcr.numberOfComponents(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(pcr.numberOfRows(k), c.rowsPerComponent[k]);
            // The set has no time yet, so the picker starts with zeros.
            EXPECT_EQ(pcr.selectedRow(k), 0);
        }
        // The bar: the stopwatch, and the timer with the time beside it.
        EXPECT_FALSE(pickers.btnPickerNow().isHidden());
        EXPECT_TRUE(pickers.btnPickerNow().currentImage());
        EXPECT_EQ(pickers.btnPickerType().currentTitle(), "  0");

        // Each turn shows in the field at once.
        for (auto [component, row] : c.picks)
            ASSERT_TRUE(d().pickRow(pcr, row, component)) << d().lastError();
        EXPECT_EQ(field.text(), c.caption);
        EXPECT_NE(field.textColor(), normal);
        EXPECT_EQ(pickers.btnPickerType().currentTitle(), "  " + c.caption);
        ASSERT_TRUE(d().tap(pickers.btnPickerOK())) << d().lastError();
        EXPECT_DOUBLE_EQ(storedTime(0), c.seconds);
        EXPECT_EQ(field.text(), c.caption);
        EXPECT_EQ(field.textColor(), normal);
        // Loop time has to pass before the picker is expected to be hidden; the stored value and
        // the caption are checked without waiting.
        ctx.loop().advance(0.5);
        EXPECT_TRUE(pcr.isHidden());

        // The picker opens on the stored time; Cancel drops another choice.
        ASSERT_TRUE(d().tap(field)) << d().lastError();
        // The stored seconds must split back into the same rows, 3725 into 1, 2 and 5.
        for (auto [component, row] : c.picks) EXPECT_EQ(pcr.selectedRow(component), row);
        ASSERT_TRUE(d().pickRow(pcr, c.cancelled.second, c.cancelled.first));
        EXPECT_EQ(field.text(), c.cancelledCaption);
        ASSERT_TRUE(d().tap(pickers.btnPickerCancel())) << d().lastError();
        EXPECT_EQ(field.text(), c.caption);
        EXPECT_EQ(field.textColor(), normal);
        // The field could be put back while the database kept the cancelled choice, so both are
        // checked.
        EXPECT_DOUBLE_EQ(storedTime(0), c.seconds);
    }
}

// Leaves an open time pick in three ways, by a typed field, by the distance unit and by the
// stopwatch, and expects the time to be stored each time.
TEST_F(ExLogRowTimeTest, AnotherFieldEndsThePickAndTheStopwatchStartsTheSetsTimer) {
    auto ex = timedExercise(0);
    ASSERT_TRUE(ex);
    // Starts from empty timers, so that the running stopwatch found in slot 0 at the end can only
    // come from this test.
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    openLog(ex);
    auto& pickers = ctx.pickers();
    auto& time = *cell(0).field(32);
    const auto normal = time.textColor();
    ASSERT_TRUE(d().tap(time)) << d().lastError();
    // Component 1 is the minutes for this kind of time, so row 30 is stored as 1800 seconds.
    ASSERT_TRUE(d().pickRow(pickers.pcr(), 30, 1)) << d().lastError();

    // Tapping a typed field stores the time and takes the keyboard.
    auto* typed = cell(0).field(2);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(d().tap(*typed)) << d().lastError();
    EXPECT_TRUE(typed->isEditing());
    EXPECT_DOUBLE_EQ(storedTime(0), 1800);
    EXPECT_EQ(time.textColor(), normal);
    ctx.loop().advance(0.5);
    EXPECT_TRUE(pickers.pcr().isHidden());
    // Puts the keyboard away before the next row is edited.
    ASSERT_TRUE(d().endEditing());

    // The distance unit stores the time too and takes the picker.
    auto& row1 = cell(1);
    ASSERT_TRUE(d().tap(*row1.field(32))) << d().lastError();
    ASSERT_TRUE(d().pickRow(pickers.pcr(), 5, 2)) << d().lastError();
    ctx.loop().advance(0.5);  // the picked row rises above the bar
    ASSERT_TRUE(row1.distUnitField());
    ASSERT_TRUE(d().tap(*row1.distUnitField())) << d().lastError();
    EXPECT_DOUBLE_EQ(storedTime(1), 5);
    EXPECT_FALSE(pickers.pcr().isHidden());
    // The picker stays up but now has one component instead of three, which shows that it changed
    // hands from the time to the unit.
    EXPECT_EQ(pickers.pcr().numberOfComponents(), 1);
    EXPECT_EQ(row1.field(32)->textColor(), normal);
    ASSERT_TRUE(d().tap(pickers.btnPickerCancel())) << d().lastError();

    // The bar's stopwatch confirms the time, then times the set on the timer screen.
    ASSERT_TRUE(d().tap(*cell(1).field(32))) << d().lastError();
    // The picker opens on the 5 seconds stored above, so turning the minutes to 1 gives 60 + 5 =
    // 65.
    ASSERT_TRUE(d().pickRow(pickers.pcr(), 1, 1)) << d().lastError();
    ASSERT_TRUE(d().tap(pickers.btnPickerNow())) << d().lastError();
    EXPECT_DOUBLE_EQ(storedTime(1), 65);
    const auto& watch = *ctx.prefs.timerInfo[0];
    // A stopwatch has no length to count down from; this constant in `seconds` marks it as
    // counting up.
    EXPECT_EQ(watch.seconds, WsTimerInfo::kCountUp);
    EXPECT_NE(watch.tmStart, 0);
    EXPECT_EQ(watch.getVarAtInd(2), 1);
    ctx.loop().advance(0.5);
    EXPECT_TRUE(pickers.pcr().isHidden());
    ASSERT_TRUE(ctx.called("presentTimer"));
    EXPECT_EQ(ctx.callsNamed("presentTimer")[0].args[0], "0");
    // The stopwatch is still running here and is stopped so that it does not outlast the test.
    ctx.stopTimer(0);
}

TEST_F(ExLogRowTimeTest, TheTimerButtonShowsTheRestAsItIsTyped) {
    auto ex = timedExercise(1);
    ASSERT_TRUE(ex);
    openLog(ex);
    auto* rest = cell(0).field(4);
    ASSERT_TRUE(rest);
    ASSERT_TRUE(d().tap(*rest)) << d().lastError();
    auto& timer = ctx.pickers().btnPickerType();
    // The caption is the text of the field after two spaces, compared before typing as well, so a
    // rest filled in by default is covered.
    EXPECT_EQ(timer.currentTitle(), "  " + rest->text());
    ASSERT_TRUE(d().replaceText(*rest, "90")) << d().lastError();
    EXPECT_EQ(timer.currentTitle(), "  90");
    // An emptied field shows as 0 and not as a blank caption.
    ASSERT_TRUE(d().replaceText(*rest, "")) << d().lastError();
    EXPECT_EQ(timer.currentTitle(), "  0");
}

}  // namespace
