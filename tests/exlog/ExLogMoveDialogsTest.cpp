/*
 * Opens the dialogs that belong to a logged move and follows what they hand back. Some are reached
 * through the log screen, whose settings lead on to the actual maximum or to the workout's end;
 * others are shown alone with a move made by hand. The outcome is read from the dialog's
 * messageResult(), from the object it edits or from the store. Where a choice takes effect with a
 * delay, the test advances the loop by 0.1 s before it looks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogMoveSettingsController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/exlog/SSetSettingsController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExLogMoveDialogsTest : public ::testing::Test {
  protected:
    ExLogMoveDialogsTest() : ctx(KV_BUNDLE_DIR) {
        // Done before any screen or dialog is created, so that their layouts find the types they
        // name.
        KVLayoutTypes::registerAll();
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    // The screen was built on ctx's context, so the fixture lets go of it while ctx still exists.
    ~ExLogMoveDialogsTest() override { screen.reset(); }

    ui::testing::Driver& d() { return ctx.driver(); }
    // The table of the dialog on top (the log's own comes first).
    ui::TableView& dialogTable() { return *d().findAll<ui::TableView>().back(); }
    // The dialog now presented, if it is a T. Nothing presented and a dialog of another class both
    // give nullptr, so a false result does not tell which it was.
    template <class T>
    T* presented() {
        return dynamic_cast<T*>(ctx.navController()->presentedViewController());
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogMoveDialogsTest, TheSettingsOpenTheActualMaximumOfALoggedDay) {
    ASSERT_TRUE(weights);
    // An earlier log of the exercise, then today's workout with it.
    ELDay earlier;
    earlier.setDateTimeForDate(today - 86400 * 4, 1);
    earlier.moves.emplace();
    auto old = std::make_shared<WMove>(earlier.date, 1, weights);
    old->sets = WMove::SetList{std::make_shared<WSet>()};
    old->sets->front()->weight = 80;
    old->sets->front()->reps = 3;
    earlier.moves->push_back(old);
    earlier.setDate(earlier.date);
    kvtest::LogInvariants::sumSets(earlier);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(earlier));
    ctx.exlibState.exercise = weights;
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    auto* cell =
        dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*d().find<ui::TableView>("tbl"), {0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(d().replaceText(*cell->field(1), "100"));
    ASSERT_TRUE(d().replaceText(*cell->field(2), "1"));
    // Ends the typing in the repetitions field, so that no edit is open under the settings.
    d().endEditing();

    screen->moveDialogs().openMoveSettings();
    auto* settings = presented<ExLogMoveSettingsController>();
    ASSERT_TRUE(settings);
    // In a workout: the workout actions, then the maximums.
    ASSERT_EQ(settings->logic().sectionCount(), 2);
    // Section 1 holds the maximums, and its second row leads to the actual maximum.
    ASSERT_TRUE(d().selectRow(dialogTable(), {1, 1})) << d().lastError();
    // The next dialog does not come up within the tap. The loop's time is moved on by hand, so the
    // test does not really wait.
    ctx.loop().advance(0.1);
    auto* orm = presented<ORMActController>();
    ASSERT_TRUE(orm);
    ASSERT_TRUE(d().type(*d().find<ui::TextField>("edtValue"), "110")) << d().lastError();
    d().endEditing();
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnSave"))) << d().lastError();
    EXPECT_FALSE(presented<ORMActController>());
    const auto records = ctx.model().maximums().actOrmForEx(weights->idn, 0, 20);
    ASSERT_FALSE(records.empty());
    // The typed 110 is in the move's own unit and the store holds kilograms: in pounds it becomes
    // about 49.895, in kilograms it stays 110.
    const double kg = screen->session().wmove()->wgtunit == 0 ? 110 * 0.45359237 : 110;
    EXPECT_NEAR(records.front().getVals()[0], kg, 1e-5);  // stored to six decimals
}

TEST_F(ExLogMoveDialogsTest, FinishingFromTheSettingsEndsOnTheWorkoutsEnd) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    screen = std::make_shared<ExLogMoveController>(
        ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
    ctx.show(screen);
    screen->moveDialogs().openMoveSettings();
    ASSERT_TRUE(presented<ExLogMoveSettingsController>());
    // The third of the workout actions finishes the workout.
    ASSERT_TRUE(d().selectRow(dialogTable(), {0, 2})) << d().lastError();
    ctx.loop().advance(0.1);
    EXPECT_TRUE(screen->session().atEndPosition());
}

TEST_F(ExLogMoveDialogsTest, TypedCaloriesStartCutAndCancelKeepsThem) {
    auto dlg = std::make_shared<WkCaloriesController>(ctx.context(), 312.7);
    ctx.show(dlg);
    auto* field = d().find<ui::TextField>("edtCal");
    ASSERT_TRUE(field);
    // The fraction is cut, not rounded: 312.7 would round to 313.
    EXPECT_EQ(field->text(), "312");
    // Typing adds to the text already there, so "312" becomes "312456", six characters long.
    ASSERT_TRUE(d().type(*field, "456"));
    d().type(*field, "7");  // a seventh character
    EXPECT_EQ(field->text(), "312456");
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnCancel")));
    EXPECT_EQ(dlg->messageResult(), 1);
    // After Cancel the value is the one the dialog opened with, already cut to a whole number, and
    // not the typed 312456.
    EXPECT_EQ(dlg->value(), 312);
}

TEST_F(ExLogMoveDialogsTest, TheSupersetsRestSwitchIsTheResult) {
    WMove sset;
    auto dlg = std::make_shared<SSetSettingsController>(ctx.context(), sset, true);
    ctx.show(dlg);
    // The button shows the note itself, or "+" while there is none.
    EXPECT_EQ(d().find<ui::Button>("btnNote")->title(ui::StateNormal).value_or(""), "+");
    ASSERT_TRUE(d().toggle(*d().find<ui::Switch>("swcRest")));
    // The switch writes into the move at once, before the dialog is closed.
    EXPECT_EQ(sset.supsetOpt, 1);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnClose")));
    // 0 tells the caller that the option was changed. When only the note was edited, the result is
    // 1, as a later test shows.
    EXPECT_EQ(dlg->messageResult(), 0);
}

// Without a note the button's "+" lies beside the note's caption, not over its first letter.
TEST_F(ExLogMoveDialogsTest, TheSupersetsNoteCaptionAndItsPlusDoNotOverlap) {
    gfx::CairoTextMeasurer fonts;
    // The measurer is global and points to a local object, so it has to be taken away before fonts
    // goes out of scope.
    gfx::setTextMeasurer(&fonts);
    WMove sset;
    ctx.show(std::make_shared<SSetSettingsController>(ctx.context(), sset, true));
    std::string overlaps;
    // Only overlaps are collected, not the check's other findings. They are joined into one text
    // so that a failure prints them all.
    for (const auto& f : ui::testing::LayoutCheck().run(ctx.window()))
        if (f.rule == ui::testing::LayoutFinding::Rule::Overlap)
            overlaps += ui::testing::describe(f) + "\n";
    gfx::setTextMeasurer(nullptr);
    EXPECT_EQ(overlaps, "");
}

TEST_F(ExLogMoveDialogsTest, TheSupersetsNoteIsEditedInTheNoteEditorAndIsNoChange) {
    WMove sset;
    sset.descr = "Slow";
    auto dlg = std::make_shared<SSetSettingsController>(ctx.context(), sset, true);
    ctx.show(dlg);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnNote")));
    auto* editor =
        dynamic_cast<TextEditController*>(ctx.navController()->presentedViewController());
    ASSERT_TRUE(editor);
    // The text is added after "Slow", which is why it starts with a space.
    ASSERT_TRUE(d().type(*editor->textView(), " eccentrics"));
    ASSERT_TRUE(d().tap(*editor->okButton()));
    // Lets the editor finish closing before the note and the button's title are read.
    d().settle();
    EXPECT_EQ(sset.descr, "Slow eccentrics");
    EXPECT_EQ(d().find<ui::Button>("btnNote")->title(ui::StateNormal).value_or(""),
              "Slow eccentrics");
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnClose")));
    // The new note is already in the move, yet the result is 1: a note does not count as a change
    // of the settings.
    EXPECT_EQ(dlg->messageResult(), 1);
}

TEST_F(ExLogMoveDialogsTest, TheMetHintOpensTheInformationPageOnce) {
    // Both dialogs are created with the same arguments. The first starts on the information page
    // and the second on the exercise page, so that the hint was shown is remembered outside the
    // dialog.
    for (int page : {ExCaloriesLogic::kInfo, ExCaloriesLogic::kExercise}) {
        auto dlg =
            std::make_shared<ExCaloriesController>(ctx.context(), nullptr, 0, 80, 180, 30, 0, 0);
        ctx.show(dlg);
        EXPECT_EQ(d().find<ui::SegmentedControl>("sgmMore")->selectedSegmentIndex(), page);
        ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnOK")));
        EXPECT_EQ(dlg->messageResult(), 0);
        // OK without a chosen activity still gives result 0, with no activity selected.
        EXPECT_EQ(dlg->selectedMet(), nullptr);
    }
}

TEST_F(ExLogMoveDialogsTest, TheMetSearchIsClearedByItsButtonAndAChosenCategoryOpensLater) {
    auto dlg = std::make_shared<ExCaloriesController>(ctx.context(), nullptr, 0, 80, 180, 30, 0, 0);
    ctx.show(dlg);
    auto* more = d().find<ui::SegmentedControl>("sgmMore");
    auto* tbl = d().find<ui::TableView>("tbl");
    ASSERT_TRUE(more && tbl);
    ASSERT_TRUE(d().tapSegment(*more, ExCaloriesLogic::kSearch)) << d().lastError();
    // The length of the unfiltered list. The search must make it shorter, or the check after
    // clearing would prove nothing.
    const int all = tbl->numberOfRows(0);
    auto* search = d().find<ui::TextField>("edtSearch");
    ASSERT_TRUE(search);
    ASSERT_TRUE(d().type(*search, "running")) << d().lastError();
    ASSERT_TRUE(d().returnKey(*search)) << d().lastError();
    ASSERT_LT(tbl->numberOfRows(0), all);
    // The return key ended the search entry, so the field is tapped again before its clear button
    // is used.
    ASSERT_TRUE(d().tap(*search)) << d().lastError();
    auto* clear = d().find<ui::Button>("btnSearchClear");
    ASSERT_TRUE(clear);
    ASSERT_TRUE(d().tap(*clear)) << d().lastError();
    EXPECT_EQ(search->text(), "");
    // The field is empty at once; the list is checked only after the loop has moved on.
    ctx.loop().advance(0.1);
    EXPECT_EQ(tbl->numberOfRows(0), all);

    // A category's activities replace the categories 0.1 s after it is chosen.
    ASSERT_TRUE(d().endEditing());
    ASSERT_TRUE(d().tapSegment(*more, ExCaloriesLogic::kCategories)) << d().lastError();
    ASSERT_TRUE(d().selectRow(*tbl, {0, 0})) << d().lastError();
    auto* back = d().find<ui::Button>("btnBack");
    // Before the delay has passed, the categories are still shown and there is no way back to
    // offer. The button may be missing or just hidden, and both are accepted.
    EXPECT_TRUE(!back || back->isHidden());
    ctx.loop().advance(0.1);
    tbl->layoutIfNeeded();  // as the window does before it draws
    // Looked up again, because it may not have existed at the first look.
    back = d().find<ui::Button>("btnBack");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isHidden());
}

}  // namespace

// Drawn with the program's fonts in German, the maximum dialog's "Abbrechen" takes the room its
// title needs from the dialog's title instead of shrinking.
TEST_F(ExLogMoveDialogsTest, ALongCancelTakesRoomFromTheDialogsTitle) {
    ASSERT_TRUE(weights);
    gfx::CairoTextMeasurer fonts;
    gfx::setTextMeasurer(&fonts);
    // The language is set before the dialog is created, because the dialog takes its titles then.
    ASSERT_TRUE(fnd::Bundle::main().setLanguage("de"));
    ctx.exlibState.exercise = weights;
    auto move = std::make_shared<WMove>(today, 1, weights);
    auto dialog = std::make_shared<ORMActController>(ctx.context(), move);
    ctx.show(dialog);
    auto* cancel = d().find<ui::Button>("btnCancel");
    ASSERT_TRUE(cancel);
    // The width of the title in the button's own font, measured with the real fonts, against the
    // room the button leaves for it.
    const double needs = fonts.width(cancel->currentTitle(), cancel->titleLabel().font());
    const double room = cancel->titleRoom(cancel->bounds());
    // Language and measurer are shared by the whole program, so both are put back before the
    // checks. The two widths are already plain numbers, and the button keeps its German title.
    fnd::Bundle::main().setLanguage("en");
    gfx::setTextMeasurer(nullptr);
    EXPECT_EQ(cancel->currentTitle(), "Abbrechen");
    EXPECT_GE(room, needs);
}
