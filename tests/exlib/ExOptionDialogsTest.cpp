/*
 * Checks the dialogs that each edit one option of an exercise (time format, weight per side, share
 * in percent) and the editor table that leads to them. The dialogs take the exercise from
 * exlibState and write to it on saveAction, so the tests read the outcome through the shared ex.
 * The last test follows a change all the way: a switch in the editor's table, the option button
 * beside it, the dialog, then the stored exercise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/BdyPcntController.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlib/ExOptionValues.h"
#include "Classes/exlib/ExTmTypeController.h"
#include "Classes/exlib/ExWgtX2Controller.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExOptionDialogsTest : public ::testing::Test {
  protected:
    ExOptionDialogsTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        ex = std::make_shared<Exercise>();
        ex->exType = 2;
        ex->resetLogType();
        ctx.exlibState.exercise = ex;
    }
    // Replaces the last dialog with a blank screen while ctx is still alive.
    ~ExOptionDialogsTest() override { ctx.show(std::make_shared<ui::ViewController>()); }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> ex;
};

TEST_F(ExOptionDialogsTest, TimeFormatOpensOnTheExercisesSegmentAndOKStoresIt) {
    // Only 1 selects the second segment. The 5 stands for a value with no segment of its own: it
    // opens on segment 0, and OK then stores 0 in its place.
    for (int tmType : {1, 0, 5}) {
        ex->tmType = tmType;
        auto dialog = std::make_shared<ExTmTypeController>(ctx.context());
        ctx.show(dialog);
        EXPECT_EQ(dialog->segments()->selectedSegmentIndex(), tmType == 1 ? 1 : 0);
        EXPECT_EQ(dialog->formatLine()->text(),
                  fnd::localized(tmType == 1 ? "exTmTypeMS1" : "exTmTypeHMS"));
        EXPECT_EQ(dialog->helpName(), "exTmTypeInfo");
        EXPECT_NE(dialog->helpPage()->html().find("<body>"), std::string::npos);
        // The page must come with its style placeholder already filled in.
        EXPECT_EQ(dialog->helpPage()->html().find("%STYLE_IFRAME"), std::string::npos);
        dialog->saveAction();
        EXPECT_EQ(ex->tmType, tmType == 1 ? 1 : 0);
    }
}

TEST_F(ExOptionDialogsTest, WeightPerSideStoresTheSwitchAndCancelNothing) {
    auto dialog = std::make_shared<ExWgtX2Controller>(ctx.context());
    ctx.show(dialog);
    EXPECT_FALSE(dialog->perSide()->isOn());
    ASSERT_TRUE(ctx.driver().toggle(*dialog->perSide()));
    dialog->cancelAction();
    EXPECT_FALSE(ex->wgtx2);
    // The switch stays on after Cancel, so saving from the same dialog shows that the write
    // belongs to saveAction and not to the toggle.
    dialog->saveAction();
    EXPECT_TRUE(ex->wgtx2);
}

TEST_F(ExOptionDialogsTest, TheShareFieldTakesThreeDigitsAndStoresAtMost100) {
    using namespace ExOptionValues;
    // An edit is judged by the text it would leave: "85" and one more digit make three and pass,
    // "855" and one more make four and don't. An empty insertion is a deletion, so it passes on a
    // full field. A sign is refused.
    EXPECT_TRUE(bdyPcntAccepts("85", 0, "5"));
    EXPECT_FALSE(bdyPcntAccepts("855", 0, "1"));
    EXPECT_TRUE(bdyPcntAccepts("855", 1, ""));
    EXPECT_FALSE(bdyPcntAccepts("8", 0, "-"));
    EXPECT_EQ(bdyPcntValue("85"), 85);
    // An empty field counts as 0, and values above 100 are cut to 100.
    EXPECT_EQ(bdyPcntValue(""), 0);
    EXPECT_EQ(bdyPcntValue("250"), 100);

    // This bit of logvals selects the exBWGTInfo help; 2048 further down selects exAWGTInfo.
    ex->logvals = 4096;
    ex->bdyPcnt = 100;
    auto dialog = std::make_shared<BdyPcntController>(ctx.context());
    ctx.show(dialog);
    EXPECT_EQ(dialog->helpName(), "exBWGTInfo");
    EXPECT_EQ(dialog->shareField()->text(), "100");
    // The field opens with "100", already three digits, so it has to be emptied before typing can
    // have an effect.
    ASSERT_TRUE(ctx.driver().replaceText(*dialog->shareField(), ""));
    ASSERT_TRUE(ctx.driver().type(*dialog->shareField(), "85"));
    // The limit works on each typed character: the 1 still fits after "85", the 2 would be a
    // fourth digit and is dropped, which leaves "851".
    ASSERT_TRUE(ctx.driver().type(*dialog->shareField(), "12"));
    EXPECT_EQ(dialog->shareField()->text(), "851");
    dialog->saveAction();
    // The field lets 851 stand; the cut to 100 comes on saving.
    EXPECT_EQ(ex->bdyPcnt, 100);

    ex->logvals = 2048;
    auto second = std::make_shared<BdyPcntController>(ctx.context());
    ctx.show(second);
    EXPECT_EQ(second->helpName(), "exAWGTInfo");
}

TEST_F(ExOptionDialogsTest, TheEditorsWeightSwitchesAndOptionButtons) {
    ctx.model().loadMuscles();
    ex->name = "Dips";
    // Stored first, because the end of the test reads the share back from the store by idn.
    ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
    auto editor = std::make_shared<ExEditController>(ctx.context(), false, -1, false);
    ctx.show(std::make_shared<ui::ViewController>());
    ctx.navController()->pushViewController(editor, false);
    ctx.driver().settle();
    ASSERT_EQ(editor->logVals().size(), 8u);
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 2));
    // On the narrow phone the choices' two rows leave the values' table less room.
    const auto& rows = editor->logVals();
    // Found by its bit, so the test doesn't depend on the order of the values.
    const auto row =
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.bit == 4096; });
    ASSERT_NE(row, rows.end());
    // A row outside the visible part of the table may have no cell, and then the driver would find
    // no switch.
    editor->valuesTable()->scrollToRow({0, static_cast<int>(row - rows.begin())},
                                       ui::TableView::ScrollPosition::Middle, false);
    ctx.driver().settle();
    auto* plus = ctx.driver().find<ui::Switch>("swVal4096");
    ASSERT_TRUE(plus) << ctx.driver().dumpTree();
    EXPECT_TRUE(ctx.driver().find<ui::Switch>("swVal1")->isOn()) << ex->logvals;
    ASSERT_TRUE(ctx.driver().toggle(*plus));
    // The mask looks at both bits at once: a result of 4096 means that bit came on and bit 1 went
    // off, so the two values exclude each other. Turning 4096 on also sets the share to 100.
    EXPECT_EQ(ex->logvals & (1 | 4096), 4096);
    EXPECT_EQ(ex->bdyPcnt, 100);
    // The exercise has changed already, but the other switch is checked only after the loop has
    // moved on by 0.1 seconds and the screen has settled. It is looked up again rather than kept
    // from before, as the table may have renewed its cells.
    ctx.loop().advance(0.1);
    ctx.driver().settle();
    EXPECT_FALSE(ctx.driver().find<ui::Switch>("swVal1")->isOn());
    auto* option = ctx.driver().find<ui::Button>("btnOpt4096");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->title(ui::StateNormal), "100%");
    ASSERT_TRUE(ctx.driver().tap(*option));
    ctx.driver().settle();
    ui::ViewController* shown = ctx.navController()->presentedViewController();
    // The dialog may be presented by the navigation controller or by the editor itself, so the
    // second is asked when the first has nothing.
    auto* dialog =
        dynamic_cast<BdyPcntController*>(shown ? shown : editor->presentedViewController());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ctx.driver().replaceText(*dialog->shareField(), "70"));
    dialog->saveAction();
    ctx.driver().settle();
    EXPECT_EQ(ex->bdyPcnt, 70);
    // Saving the dialog reaches the store as well as the object in memory.
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->bdyPcnt, 70);
    // Another value's switch keeps the share.
    editor->tableSource().switched(4, false);
    EXPECT_EQ(ex->bdyPcnt, 70);
    editor.reset();
}

}  // namespace
