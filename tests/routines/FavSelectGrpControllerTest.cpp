/*
 * Drives the screens that choose the favourite groups of one exercise or one routine, using
 * simulated taps, typing and switches, and checks the widgets, the calls made to the context and
 * the stored favourites. A test first writes groups and links, then puts the exercise or routine
 * into the shared state, and only then builds and shows the controller. Requests such as hints,
 * going back or opening the group editor are recorded by the context and read back by name.
 */
#include "Classes/routines/ExFavSelectGrpController.h"

#include <gtest/gtest.h>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/routines/WkFavSelectGrpController.h"
#include "Classes/ui/KVHints.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/routines/FavFixture.h"
#include "tests/support/MeasuredInLanguage.h"

namespace {

class FavSelectGrpControllerTest : public FavFixture {
  protected:
    int builtIn(int rank) {
        return kv().sqlInt(
            "SELECT id FROM exercise WHERE id>0 ORDER BY id LIMIT 1 OFFSET " + std::to_string(rank),
            0);
    }
    // Loads the exercise's favourites before making it the current one, so links must be written
    // before this call to be seen. A failed assertion leaves only this helper, not the test that
    // called it.
    void current(int exIdn) {
        auto ex = kv().exercises().exByIdn(exIdn, false);
        ASSERT_TRUE(ex);
        kv().favourites().exLoadFavs(*ex);
        ctx.exlibState.exercise = ex;
    }
};

TEST_F(FavSelectGrpControllerTest, TheHintPointsAtGroupZeroLongerAndRedTheFirstTime) {
    exGroups({{1, "Arms"}});
    current(builtIn(0));
    // The hint depends on this message still being due. Showing it once uses the message up, which
    // is what makes the second visit differ: 3 seconds and red at first, then 1 second and not
    // red.
    ASSERT_TRUE(kv().shouldShowMsg(7));
    auto chooser = std::make_shared<ExFavSelectGrpController>(ctx.context());
    ctx.show(chooser);
    ASSERT_TRUE(ctx.called("showHintText"));
    EXPECT_EQ(ctx.callsNamed("showHintText").back().args[0],
              fnd::Bundle::main().localizedString("AddToFavs"));
    EXPECT_EQ(ctx.lastHintSeconds, 3);
    EXPECT_TRUE(ctx.lastHintRed);
    EXPECT_FALSE(kv().shouldShowMsg(7));
    // Beside group zero's switch, within its row.
    auto* unsorted = ctx.driver().find<ui::Switch>("swcUnsorted");
    ASSERT_TRUE(unsorted);
    // With no target view the rectangle comes out in window coordinates, the same ones the hint
    // frame is compared in.
    const gfx::Rect target = unsorted->convertRectTo(unsorted->bounds(), nullptr);
    // The frame has to end left of the switch and cover its full height, from at or above its top
    // to at or below its bottom.
    EXPECT_LE(ctx.lastHintFrame.maxX(), target.x);
    EXPECT_LE(ctx.lastHintFrame.y, target.y);
    EXPECT_GE(ctx.lastHintFrame.maxY(), target.maxY());

    // Without this, the hint recorded for the first controller would satisfy the check made for
    // the second.
    ctx.clearCalls();
    chooser.reset();
    auto again = std::make_shared<ExFavSelectGrpController>(ctx.context());
    ctx.show(again);
    ASSERT_TRUE(ctx.called("showHintText"));
    EXPECT_EQ(ctx.lastHintSeconds, 1);
    EXPECT_FALSE(ctx.lastHintRed);
}

// The bubble the hint becomes keeps off the new group's row, whose field and switch a person
// reaches for, in every language's words.
TEST_F(FavSelectGrpControllerTest, TheHintBubbleLeavesTheNewGroupRowFree) {
    exGroups({{1, "Arms"}});
    current(builtIn(0));
    for (const char* language : fnd::Bundle::kLanguages) {
        // Created before the controller, so that the screen is built and shown while it is in
        // force. It ends with each pass of the loop.
        MeasuredInLanguage in(language);
        ctx.clearCalls();
        auto chooser = std::make_shared<ExFavSelectGrpController>(ctx.context());
        ctx.show(chooser);
        ASSERT_TRUE(ctx.called("showHintText")) << language;
        // The recorded frame is where the hint was asked for, not the bubble itself. The placement
        // works the bubble out from the text, frame, arrow, wrap and window width, so longer words
        // can give another frame.
        const gfx::Rect bubble =
            KVHints::placement(ctx.callsNamed("showHintText").back().args[0], ctx.lastHintFrame,
                               ctx.lastHintArrow, ctx.lastHintWrap, ctx.window().frame().width)
                .frame;
        auto inWindow = [](ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
        for (const char* name : {"swcNew", "edtNewGroup"}) {
            auto* view = ctx.driver().find<ui::View>(name);
            ASSERT_TRUE(view) << name;
            EXPECT_FALSE(bubble.intersects(inWindow(*view)))
                << language << " " << name << " under the bubble at y " << bubble.y;
        }
        // Keeping off the new group's row is not enough: the bubble must still stand left of group
        // zero's switch and span its height, or it would point at nothing useful.
        auto* unsorted = ctx.driver().find<ui::Switch>("swcUnsorted");
        ASSERT_TRUE(unsorted);
        const gfx::Rect target = inWindow(*unsorted);
        EXPECT_LE(bubble.maxX(), target.x) << language;
        EXPECT_LE(bubble.y, target.y) << language;
        EXPECT_GE(bubble.maxY(), target.maxY()) << language;
    }
}

TEST_F(FavSelectGrpControllerTest, SwitchingAGroupOnTurnsGroupZeroOffAndSaveStoresAndLeaves) {
    exGroups({{2, "Legs"}});
    const int ex = builtIn(0);
    // Written before `current` loads the favourites, so group zero's switch starts on. An exercise
    // that already is a favourite gets no hint.
    exLinks(ex, {{0, -1}});
    current(ex);
    auto chooser = std::make_shared<ExFavSelectGrpController>(ctx.context());
    ctx.show(chooser);
    EXPECT_FALSE(ctx.called("showHintText"));
    auto* unsorted = ctx.driver().find<ui::Switch>("swcUnsorted");
    auto* legs = ctx.driver().find<ui::Switch>("swcGroup2");
    ASSERT_TRUE(unsorted && legs);
    EXPECT_TRUE(unsorted->isOn());
    // Only this switch is touched. Group zero has to go off by itself, since an exercise placed in
    // a user group no longer belongs there.
    ASSERT_TRUE(ctx.driver().toggle(*legs)) << ctx.driver().lastError();
    EXPECT_FALSE(unsorted->isOn());
    // A missing title becomes an empty string, in which the digit is not found, so the check fails
    // instead of throwing.
    EXPECT_NE(chooser->sgmType()->title(0).value_or("").find("1"), std::string::npos);
    ASSERT_TRUE(ctx.driver().tap(*chooser->btnSave())) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("viewBackAction"));
    EXPECT_TRUE(kv().favourites().exIsFavorite(ex, 2));
    EXPECT_FALSE(kv().favourites().exIsFavorite(ex, 0));
}

TEST_F(FavSelectGrpControllerTest, TypingANewGroupSwitchesItsRowAndTheRoutinesPageListsDays) {
    current(builtIn(0));
    auto chooser = std::make_shared<ExFavSelectGrpController>(ctx.context());
    ctx.show(chooser);
    auto* field = ctx.driver().find<ui::TextField>("edtNewGroup");
    auto* fresh = ctx.driver().find<ui::Switch>("swcNew");
    ASSERT_TRUE(field && fresh);
    // The switch follows the field in both directions: text turns it on and an emptied field turns
    // it off, without the switch being touched.
    ASSERT_TRUE(ctx.driver().type(*field, "Core")) << ctx.driver().lastError();
    EXPECT_TRUE(fresh->isOn());
    ASSERT_TRUE(ctx.driver().replaceText(*field, "")) << ctx.driver().lastError();
    EXPECT_FALSE(fresh->isOn());

    // The segment index becomes the data type. On this page the button for removing is hidden, and
    // section 1 has one row for each built-in routine day.
    ASSERT_TRUE(ctx.driver().tapSegment(*chooser->sgmType(), 1)) << ctx.driver().lastError();
    EXPECT_EQ(chooser->dataType(), 1);
    EXPECT_TRUE(chooser->btnRemove()->isHidden());
    EXPECT_EQ(chooser->table()->numberOfSections(), 2);
    EXPECT_EQ(chooser->table()->numberOfRows(1),
              static_cast<int>(chooser->routineDays().builtIn().size()));
}

TEST_F(FavSelectGrpControllerTest, EditGroupsOpensTheEditorAndTheRoutineSideReopensItsScreen) {
    wkGroups({{1, "Home"}});
    auto wk = std::make_shared<Workout>();
    // The workout object is made by hand, but its id is taken from the table, so the favourite
    // saved below refers to a stored routine.
    wk->idn = kv().sqlInt("SELECT MIN(id) FROM workout WHERE id>0", 0);
    wk->name = "Built-in";
    ctx.routinesState.workout = wk;
    auto chooser = std::make_shared<WkFavSelectGrpController>(ctx.context());
    ctx.show(chooser);
    ASSERT_TRUE(ctx.driver().tap(*chooser->btnEdit())) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("showFavWkGroupsForEdit"));
    // Both arguments are compared as text, and their order counts.
    EXPECT_EQ(ctx.callsNamed("showFavWkGroupsForEdit").front().args,
              (std::vector<std::string>{"1", "0"}));
    // The chooser is still in use after asking for the editor, so a switch and a save on it must
    // work as before. Saving here asks to reopen the routine's details, where the exercise side
    // goes back instead.
    ASSERT_TRUE(ctx.driver().toggle(*ctx.driver().find<ui::Switch>("swcGroup1")));
    ASSERT_TRUE(ctx.driver().tap(*chooser->btnSave())) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("reopenWorkoutDetails"));
    EXPECT_TRUE(kv().favourites().wkIsFavorite(wk->idn, 1));
}

}  // namespace
