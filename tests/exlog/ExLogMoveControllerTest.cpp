/*
 * Drives the log screen of one exercise as a user would, by typing, tapping and going back, and
 * checks both the controls on show and the day in the log store. Each test puts the fixture's
 * weights exercise into exlibState, creates the controller and shows it before it looks up any
 * control. The later tests measure where the table and its rows lie while the keyboard is up, the
 * last of them on a taller phone.
 */
#include "Classes/exlog/ExLogMoveController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/On375Phone.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExLogMoveControllerTest : public ::testing::Test {
  protected:
    ExLogMoveControllerTest() : ctx(KV_BUNDLE_DIR) {
        // Takes the first exercise of type 2 whose weight is not counted twice. If there is none,
        // weights stays null, which each test asserts against first.
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }

    // Finds the table and the row's cell anew at each call, so a test can ask again after sets
    // were added or removed. Field 1 of a cell is the weight, field 2 the repetitions.
    ExLogWgtSetCell& cell(int row) {
        auto* tbl = ctx.driver().find<ui::TableView>("tbl");
        auto* c = dynamic_cast<ExLogWgtSetCell*>(ctx.driver().cellAt(*tbl, {0, row}));
        EXPECT_TRUE(c);
        return *c;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    double today = 0;
};

TEST_F(ExLogMoveControllerTest, TypedSetsAreWrittenThroughAndLeavingSavesTheLastField) {
    ASSERT_TRUE(weights);
    // The exercise reaches the controller through this shared state and not as an argument, so it
    // is set before the controller is made.
    ctx.exlibState.exercise = weights;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto* name = ctx.driver().find<ui::Label>("lblExName");
    ASSERT_TRUE(name);
    // The entry number before the name.
    EXPECT_EQ(name->text(), "1. " + weights->getName());

    auto& d = ctx.driver();
    const char* weightsTyped[] = {"40", "42.5", "45"};
    const char* repsTyped[] = {"12", "10", "8"};
    // A new move opens with three sets, so rows 0 to 2 are there without a tap on the sets
    // control.
    for (int r = 0; r < 3; ++r) {
        auto* w = cell(r).field(1);
        auto* reps = cell(r).field(2);
        ASSERT_TRUE(w && reps);
        ASSERT_TRUE(d.type(*w, weightsTyped[r])) << d.lastError();
        ASSERT_TRUE(d.type(*reps, repsTyped[r])) << d.lastError();
    }
    // A typed minus is refused; the field keeps its value.
    auto* w0 = cell(0).field(1);
    // The result is not asserted, because this typing is meant to be refused.
    d.type(*w0, "-");
    EXPECT_EQ(w0->text(), "40");
    EXPECT_EQ(cell(0).field(1)->identifier(), "edtWeight");

    // Going home writes the field still being edited.
    EXPECT_TRUE(screen->navBeforeHome());
    auto day = ctx.model().log().exlogELDay(today, nullptr);
    ASSERT_TRUE(day && day->moves && day->moves->size() == 1u);
    const auto& m = *day->moves->front();
    EXPECT_EQ(m.num, 1);
    ASSERT_EQ(m.setCount(), 3u);
    EXPECT_DOUBLE_EQ((*m.sets)[1]->weight, 42.5);
    EXPECT_DOUBLE_EQ((*m.sets)[2]->reps, 8);
}

}  // namespace

namespace {

TEST_F(ExLogMoveControllerTest, BackDuringAWorkoutAsksWhereToGo) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    ASSERT_TRUE(screen->session().inWorkout());
    // False holds the navigation back while the alert asks. Answer 1 goes to the previous page
    // inside the log, answer 0 leaves it.
    EXPECT_FALSE(screen->navBeforeBack());
    ASSERT_TRUE(ctx.driver().alert());
    // Previous exercise: before the first move stands the workout's start page.
    ASSERT_TRUE(ctx.driver().answerAlert(1)) << ctx.driver().lastError();
    EXPECT_EQ(screen->session().moveInd(), -1);
    EXPECT_FALSE(ctx.called("viewBackAction"));

    // From the start page at -1 this leads forward to the move again, so that Back can ask a
    // second time.
    screen->navBar().nextAction();
    EXPECT_FALSE(screen->navBeforeBack());
    ASSERT_TRUE(ctx.driver().answerAlert(0)) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("viewBackAction"));
    EXPECT_TRUE(screen->navBeforeBack());  // the screen now lets the navigation go on
}

}  // namespace

namespace {

TEST_F(ExLogMoveControllerTest, TheSetsControlAddsAndRemovesTheLastSet) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto& d = ctx.driver();
    auto* sets = d.find<ui::SegmentedControl>("sgmSets");
    auto* tbl = d.find<ui::TableView>("tbl");
    ASSERT_TRUE(sets && tbl);
    // The middle segment shows the number of sets; segment 0 removes one and segment 2 adds one.
    EXPECT_EQ(sets->title(1).value_or(""), "3");
    // Reads the day from the store at each call. It does not test for a missing day, so it is
    // called only after a set was typed and added.
    auto stored = [&] {
        return ctx.model().log().exlogELDay(today, nullptr)->moves->front()->setCount();
    };

    ASSERT_TRUE(d.type(*cell(2).field(1), "60")) << d.lastError();
    // The edited row sits above the keyboard, the sets control scrolled away: OK first.
    ctx.pickers().doPopupKbdButtonsAnimated(false);
    ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();
    ASSERT_TRUE(d.tapSegment(*sets, 2)) << d.lastError();
    EXPECT_EQ(tbl->numberOfRows(0), 4);
    EXPECT_EQ(sets->title(1).value_or(""), "4");
    EXPECT_EQ(stored(), 4u);
    // The value typed before the tap is kept.
    EXPECT_DOUBLE_EQ(
        (*ctx.model().log().exlogELDay(today, nullptr)->moves->front()->sets)[2]->weight, 60);
    // Three taps bring four sets down to one; the other two must change nothing.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(d.tapSegment(*sets, 0)) << d.lastError();
    EXPECT_EQ(tbl->numberOfRows(0), 1);  // the only set stays
    EXPECT_EQ(stored(), 1u);
}

TEST_F(ExLogMoveControllerTest, TheEditedRowSitsAboveTheKeyboardsBarUntilTheEditEnds) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto& d = ctx.driver();
    auto* tbl = d.find<ui::TableView>("tbl");
    ASSERT_TRUE(tbl);
    // A copy of the frame before the edit, against which the moved and the restored table are
    // compared.
    const gfx::Rect rest = tbl->frame();

    auto& row = cell(2);
    ASSERT_TRUE(d.tap(*row.field(1))) << d.lastError();
    // The table moved up by the row's height, its bottom in place, and scrolled so that the
    // row is clear of the bar.
    EXPECT_EQ(tbl->frame().y, rest.y - 59);
    // With the top 59 higher and the bottom unchanged, the table is 59 taller during the edit.
    EXPECT_EQ(tbl->frame().y + tbl->frame().height, rest.y + rest.height);
    EXPECT_GT(tbl->contentOffset().y, 0);
    // The row's lower edge in window coordinates, since the limit below is counted from the
    // screen's top.
    const double bottom = row.contentView().convertPointTo({0, 59}, nullptr).y;
    // From the screen's height of 480 go the keyboard, its bar of 59 and a gap of 5.
    EXPECT_LE(bottom, 480 - ui::Device::keyboardHeight() - 59 - 5);

    ctx.pickers().doPopupKbdButtonsAnimated(false);
    ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();
    EXPECT_EQ(tbl->frame(), rest);
    EXPECT_EQ(tbl->contentOffset().y, 0);
}

}  // namespace

namespace {

// Base classes are constructed in the order listed, so On375Phone is in place before the other
// base creates ctx, and it is destroyed after it.
class ExLogMoveControllerPhoneTest : private kvtest::On375Phone, public ExLogMoveControllerTest {};

// While a set's repetitions are typed low in a long move, the next set's weight field lies above
// the keyboard's bar, where a tap moves the typing into it.
TEST_F(ExLogMoveControllerPhoneTest, TheNextSetRowStaysAboveTheKeyboardsBar) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto& d = ctx.driver();
    auto* sets = d.find<ui::SegmentedControl>("sgmSets");
    ASSERT_TRUE(sets);
    // Three sets and three added make six, so row 4, whose field is measured below, is there and
    // is not the last.
    for (int added = 0; added < 3; ++added) ASSERT_TRUE(d.tapSegment(*sets, 2)) << d.lastError();
    ASSERT_TRUE(d.tap(*cell(3).field(2))) << d.lastError();
    ctx.pickers().doPopupKbdButtonsAnimated(false);
    // Lets the scrolling come to rest before the field's place is measured.
    d.settle();
    ui::TextField* next = cell(4).field(1);
    ASSERT_TRUE(next);
    const gfx::Rect shown = next->convertRectTo(next->bounds(), nullptr);
    const double barTop = 667 - ui::Device::keyboardHeight() - 59;
    EXPECT_LE(shown.maxY(), barTop);
    // The place alone is not enough: the tap has to reach the field and move the editing there
    // while row 3 is being typed.
    ASSERT_TRUE(d.tap(*next)) << d.lastError();
    EXPECT_TRUE(next->isEditing());
}

}  // namespace
