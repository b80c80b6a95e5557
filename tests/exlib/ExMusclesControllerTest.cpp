/*
 * Drives the muscles dialog through the screens a user would touch. The fixture stores an
 * exercise, openFromEditor pushes the editor and taps its muscles button, and the tests then work
 * the dialog's add and delete controls and the shared picker. One test follows a picked muscle
 * through OK into the store and the editor's title; the other checks the picker's rows and that
 * Cancel leaves the exercise's muscles as they were.
 */
#include "Classes/exlib/ExMusclesController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExMusclesControllerTest : public ::testing::Test {
  protected:
    ExMusclesControllerTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        ctx.model().loadMuscles();
        ex = std::make_shared<Exercise>();
        ex->name = "Cable fly";
        ex->exType = 2;
        ex->resetLogType();
        // The state and the fixture share one object, so the tests can set up and inspect through
        // ex what the screens work on.
        ctx.exlibState.exercise = ex;
        // Saved up front so that the exercise has a record which can later be read back by
        // ex->idn.
        EXPECT_TRUE(ctx.model().exercises().exSave(*ex));
    }
    // Lets go of the editor and puts a blank screen in place of the dialog while ctx is still
    // alive, since the members are destroyed only after this body.
    ~ExMusclesControllerTest() override {
        editor.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }

    // The editor's muscles button opens the dialog over it.
    ExMusclesController* openFromEditor() {
        editor = std::make_shared<ExEditController>(ctx.context(), false, -1, false);
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->pushViewController(editor, false);
        ctx.driver().settle();
        auto* button = ctx.driver().find<ui::Button>("btnMuscle");
        EXPECT_TRUE(button && ctx.driver().tap(*button)) << ctx.driver().lastError();
        ctx.driver().settle();
        // The cast gives null when nothing, or some other screen, is presented, so callers must
        // assert on the result. The pointer doesn't own the dialog.
        return dynamic_cast<ExMusclesController*>(ctx.navController()->presentedViewController());
    }
    // Reads the dialog's logic rather than the table cells, so the add row isn't among the ids.
    std::vector<int> idsIn(const ExMusclesController& dialog, int section) {
        std::vector<int> ids;
        for (const Muscle* m : dialog.logic().section(section)) ids.push_back(m->idn);
        return ids;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> ex;
    std::shared_ptr<ExEditController> editor;
};

TEST_F(ExMusclesControllerTest, AddRowsOpenThePickerOnTheProposedMuscleAndOKSavesThroughTheEditor) {
    auto* dialog = openFromEditor();
    ASSERT_TRUE(dialog);
    ui::TableView& table = *dialog->table();
    // An exercise without muscles leaves one row per section, the one that adds.
    for (int s = 0; s < 3; ++s) EXPECT_EQ(table.numberOfRows(s), 1);

    // Adding lists a proposal at once: muscle 30, picker row 0, stands in section 2 before
    // anything is picked. Picking row 2 then replaces it with 17 instead of adding a second
    // muscle.
    ASSERT_TRUE(ctx.driver().tapEditingControl(table, {2, 0})) << ctx.driver().lastError();
    auto& picker = ctx.pickers().pcr();
    EXPECT_FALSE(picker.isHidden());
    EXPECT_EQ(picker.numberOfRows(0), 22);
    EXPECT_EQ(picker.selectedRow(0), 0);
    EXPECT_EQ(idsIn(*dialog, 2), std::vector<int>{30});
    ASSERT_TRUE(ctx.driver().pickRow(picker, 2));
    EXPECT_EQ(idsIn(*dialog, 2), std::vector<int>{17});
    ASSERT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK())) << ctx.driver().lastError();

    // A second proposal, taken back by the picker's Cancel.
    ASSERT_TRUE(ctx.driver().tapEditingControl(table, {0, 0}));
    // Muscle 30 was replaced in section 2, so it is unused again and is proposed once more.
    EXPECT_EQ(picker.selectedRow(0), 0);
    EXPECT_EQ(idsIn(*dialog, 0), std::vector<int>{30});
    ASSERT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerCancel()));
    EXPECT_TRUE(idsIn(*dialog, 0).empty());

    dialog->okAction();
    ctx.driver().settle();
    const auto stored = ctx.model().exercises().exByIdn(ex->idn, false);
    ASSERT_EQ(stored->muscles.size(), 1u);
    EXPECT_EQ(stored->muscles[0]->ms->idn, 17);
    // The muscle was added under section 2, yet is stored with opt 1: when no listed muscle is a
    // target, saving turns the first one into it.
    EXPECT_EQ(stored->muscles[0]->opt, 1);
    EXPECT_EQ(editor->logic().musclesTitle(), ctx.model().muscles().muscleByIdn(17)->nicOrName());
}

TEST_F(ExMusclesControllerTest, CancelKeepsTheMusclesAndPickerRowsShowTheBodyMapThumbnails) {
    ex->muscles.push_back(std::make_shared<ExMs>(ctx.model().muscles().muscleByIdn(30), 0, 1));
    ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
    auto* dialog = openFromEditor();
    ASSERT_TRUE(dialog);
    ui::TableView& table = *dialog->table();
    // Muscle 30 takes row 0 of this section, which moves the add row to row 1. As 30 is in use,
    // the proposal is the next one, picker row 1.
    ASSERT_TRUE(ctx.driver().tapEditingControl(table, {0, 1}));
    auto& picker = ctx.pickers().pcr();
    EXPECT_EQ(picker.selectedRow(0), 1);
    struct Row {
        int row;
        const char* picture;
        bool emptyName;
    };
    // The samples sit on both sides of the change of picture set: row 10 shows 0_11 and row 11
    // starts again at 1_01. Row 10 has a picture but an empty name.
    for (const Row& r : {Row{0, "TPicBMap0_01.jpg", false}, Row{10, "TPicBMap0_11.jpg", true},
                         Row{11, "TPicBMap1_01.jpg", false}, Row{21, "TPicBMap1_11.jpg", false}}) {
        auto shown = dialog->imageForRow(picker, r.row, 0);
        auto expected = KVImages::named(r.picture);
        ASSERT_TRUE(shown && expected) << r.picture;
        EXPECT_EQ(shown->pngData(), expected->pngData()) << r.picture;
        EXPECT_EQ(dialog->titleForRow(picker, r.row, 0)->empty(), r.emptyName) << r.row;
    }
    // Deleting takes a second, confirming step. It changes the dialog's list alone, which the
    // checks after cancelAction prove on the exercise.
    ASSERT_TRUE(ctx.driver().tapEditingControl(table, {0, 0})) << ctx.driver().lastError();
    ASSERT_TRUE(ctx.driver().confirmDelete(table));
    dialog->cancelAction();
    ctx.driver().settle();
    ASSERT_EQ(ex->muscles.size(), 1u);
    EXPECT_EQ(ex->muscles[0]->ms->idn, 30);
}

}  // namespace
