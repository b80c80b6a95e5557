/*
 * Checks the exercise editor as it is laid out on a 375-point phone. Each test builds an exercise,
 * saves it through the model's store and opens an ExEditController on it. It then finds views by
 * name through the context's driver and compares their frames, in window coordinates, with the
 * screen edges or with measured text. The controller gets its exercise from the shared exlibState,
 * so that has to be set before the editor is made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlib/ExLogValsLogic.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextDrawing.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/On375Phone.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExEditLayoutTest : public ::testing::Test {
  protected:
    // The muscles are loaded here because a test looks one up by number while it builds its
    // exercise, before an editor exists.
    ExEditLayoutTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        ctx.model().loadMuscles();
    }
    // This body runs before the members are destroyed, so ctx can still show a plain controller in
    // the editor's place after the fixture has given up its own reference.
    ~ExEditLayoutTest() override {
        editor.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }

    // The editor of the exercise, pushed over a first screen as the list opens it.
    void openEditorOn(const std::shared_ptr<Exercise>& ex) {
        // The constructor below takes no exercise, so this assignment is what ties the new editor
        // to ex.
        ctx.exlibState.exercise = ex;
        editor = std::make_shared<ExEditController>(ctx.context(), false, -1, false);
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->pushViewController(editor, false);
        // The tests read frames and tap segments right after this call, so pending layout has to
        // be finished first.
        ctx.driver().settle();
    }

    // Members are built in this order and destroyed in reverse: the phone is in place before the
    // context is made, and lasts until after it is gone.
    kvtest::On375Phone phone;
    kvtest::TestScreenContext ctx;
    std::shared_ptr<ExEditController> editor;
};

// The editor's layout is made on the 320-point design; on a wider phone its fields and its
// edited activity rows take the real width.
TEST_F(ExEditLayoutTest, OnA375PhoneTheFieldsSpanTheWindowAndEditedMetRowsShowTheirValues) {
    auto ex = std::make_shared<Exercise>();
    ex->name = "Trail run";
    ex->exType = 4;
    ex->equipType = 1;
    ex->resetLogType();
    ex->muscles.push_back(std::make_shared<ExMs>(ctx.model().muscles().muscleByIdn(30), 0, 1));
    ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
    // The activity rows come from the exercise's own MET codes. The check that follows stops the
    // test if there are none, since the table would have nothing to measure.
    ex->metItems = ctx.model().exercises().exMetItemsForCodes(ex->defMET(), true);
    ASSERT_TRUE(ex->metItems && !ex->metItems->empty());
    openEditorOn(ex);

    auto* name = ctx.driver().find<ui::TextField>("edtName");
    ASSERT_TRUE(name);
    const gfx::Rect field = name->convertRectTo(name->bounds(), nullptr);
    // A field left at the 320-point design width would end at or before 320, so passing 355 proves
    // it was stretched, and 375 is the screen's edge.
    EXPECT_GT(field.maxX(), 355);
    EXPECT_LE(field.maxX(), 375);

    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 3));
    auto* table = ctx.driver().find<ui::TableView>("tbl1");
    ASSERT_TRUE(table && table->isEditing());
    int values = 0;
    for (auto* cell : table->visibleCells()) {
        auto* met = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(11));
        // Cells without a label tagged 11 are passed over, so the count after the loop is needed:
        // without it, a table with no such labels would pass.
        if (!met) continue;
        ++values;
        SCOPED_TRACE(met->text());
        const gfx::Rect content = cell->contentView().bounds();
        EXPECT_GE(met->frame().x, content.x);
        EXPECT_LE(met->frame().maxX(), content.maxX());
        // The label is checked against the screen as well as its cell, because a cell wider than
        // the phone would satisfy the first two checks.
        const gfx::Rect shown = met->convertRectTo(met->bounds(), nullptr);
        EXPECT_LE(shown.maxX(), 375);
    }
    EXPECT_GT(values, 0);
}

// A weights exercise's difficulty, kind and equipment share the row's width on a 375-point phone,
// as the info segments below them do: their captions and values are whole.
TEST_F(ExEditLayoutTest, OnA375PhoneTheThreeFieldsAndTheSegmentsShareTheRow) {
    auto ex = std::make_shared<Exercise>();
    ex->name = "Push-up";
    ex->exType = 1;
    ex->equipType = 1;
    ex->resetLogType();
    ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
    openEditorOn(ex);

    auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
    // The right edge of the previous field, starting from a 10-point margin. Each field must begin
    // at or after it, which rules out overlaps.
    double left = 10;
    for (const auto& [tag, field] :
         {std::pair{"lblDifTag", "edtDif"}, std::pair{"lblIsoTag", "edtIso"},
          std::pair{"lblEquipTag", "edtEquip"}}) {
        SCOPED_TRACE(field);
        auto* caption = ctx.driver().find<ui::Label>(tag);
        auto* box = ctx.driver().find<ui::TextField>(field);
        ASSERT_TRUE(caption && box);
        const gfx::Rect f = inWindow(*box);
        EXPECT_GE(f.x, left);
        EXPECT_EQ(inWindow(*caption).x, f.x);
        EXPECT_EQ(caption->frame().width, box->frame().width);
        ui::TextStyle style;
        style.font = caption->font();
        EXPECT_LE(ui::measureText(caption->text(), style, 0).width, caption->frame().width)
            << caption->text();
        style.font = box->font();
        // The text must leave 10 points of the box's width free, whereas a caption may fill its
        // label completely.
        EXPECT_LE(ui::measureText(box->text(), style, 0).width, box->frame().width - 10)
            << box->text();
        left = f.maxX();
    }
    // After the third field, left is that field's right edge: 375 less the 10-point margin is 365,
    // the same edge the segments must reach.
    EXPECT_EQ(left, 365);
    EXPECT_EQ(inWindow(*editor->infoSegments()).maxX(), 365);
}

// The option buttons of the logged values show their whole value (the body-weight share, the
// time's display) in every language.
TEST_F(ExEditLayoutTest, TheOptionButtonsOfTheValuesShowTheirWholeTitle) {
    for (const char* language : {"en", "de", "ru"}) {
        SCOPED_TRACE(language);
        // Lives for one pass of the loop, so each language gets its own exercise and a newly
        // opened editor.
        MeasuredInLanguage measured(language);
        auto ex = std::make_shared<Exercise>();
        ex->name = "Dip";
        ex->exType = 2;
        ex->equipType = 1;
        ex->resetLogType();
        // The two bits are added to those resetLogType set, so the type's usual values stay logged
        // too.
        ex->logvals |= LogVal::BodyPlus | LogVal::Time;
        ex->bdyPcnt = 100;
        ex->tmType = 0;
        ASSERT_TRUE(ctx.model().exercises().exSave(*ex));
        openEditorOn(ex);
        ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 2));
        for (const auto bit : {LogVal::BodyPlus, LogVal::Time}) {
            // The button's name ends in the decimal value of its LogVal bit.
            auto* button = ctx.driver().find<ui::Button>("btnOpt" + std::to_string(bit));
            ASSERT_TRUE(button && !button->isHidden()) << bit;
            EXPECT_EQ(button->currentTitle(), ExLogValsLogic::optionTitle(bit, *ex));
        }
        // What is drawn: the titles whole, off the buttons' edges and off the rows' labels.
        ui::testing::LayoutCheck check;
        // The check covers the whole window, but findings that don't mention an option button are
        // left out of this test.
        std::vector<ui::testing::LayoutFinding> options;
        for (const auto& finding : check.run(ctx.window()))
            if (finding.detail.find("btnOpt") != std::string::npos) options.push_back(finding);
        EXPECT_TRUE(options.empty()) << ui::testing::describe(options);
    }
}

}  // namespace
