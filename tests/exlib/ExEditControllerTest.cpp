#include "Classes/exlib/ExEditController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

bool samePicture(const std::shared_ptr<gfx::Image>& a, const std::shared_ptr<gfx::Image>& b) {
    return a && b && a->pngData() == b->pngData();
}

// The owner of a popped-up editor.
class Owner : public ui::ViewController, public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
        presentingWhenTold = dialog.presentingViewController() != nullptr;
    }
    std::vector<int> results;
    bool presentingWhenTold = true;
};

class ExEditControllerTest : public ::testing::Test {
  protected:
    ExEditControllerTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        ctx.model().loadMuscles();
    }
    ~ExEditControllerTest() override {
        editor.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }

    std::shared_ptr<Exercise> newExercise(int type = 2) {
        auto ex = std::make_shared<Exercise>();
        ex->name = fnd::localized("exNewName");
        ex->exType = type;
        ex->equipType = 1;
        ex->resetLogType();
        ctx.appState.exercise = ex;
        return ex;
    }
    // A saved custom exercise, made current.
    std::shared_ptr<Exercise> savedExercise(int type = 2) {
        auto ex = newExercise(type);
        ex->name = "Cable row";
        ex->muscles.push_back(std::make_shared<ExMs>(ctx.model().muscles().muscleByIdn(30), 0, 1));
        EXPECT_TRUE(ctx.model().exSave(*ex));
        return ex;
    }
    // The editor pushed over a first screen, as the list opens it.
    void open(bool combined = false) {
        editor =
            std::make_shared<ExEditController>(ctx.context(), combined, combined ? 2 : -1, false);
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->pushViewController(editor, false);
        ctx.driver().settle();
        ctx.clearCalls();
    }
    template <class T>
    T* find(const std::string& name) {
        return ctx.driver().find<T>(name);
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ExEditController> editor;
};

TEST_F(ExEditControllerTest, ANewExerciseOpensOnTheNameAndBackOrCancelStoresNothing) {
    const int before = ctx.model().exCountCustom();
    for (bool cancel : {false, true}) {
        newExercise();
        open();
        EXPECT_TRUE(editor->nameField()->isFirstResponder());
        for (const char* hidden : {"sgmExType", "btnMuscle", "lblMuscleTag", "txtInstr",
                                   "lblInstrFrame", "sgmInfo", "edtDif"})
            EXPECT_TRUE(find<ui::View>(hidden)->isHidden()) << hidden;
        ASSERT_TRUE(ctx.driver().type(*editor->nameField(), "Plank"));
        if (cancel)
            editor->cancelAction();
        else
            ASSERT_TRUE(ctx.driver().tap(*editor->backButton())) << ctx.driver().lastError();
        EXPECT_FALSE(ctx.called("viewBackAction"));
        ctx.loop().advance(0.1);
        EXPECT_TRUE(ctx.called("viewBackAction"));
        EXPECT_EQ(ctx.model().exCountCustom(), before);
    }
}

TEST_F(ExEditControllerTest, ReturnInTheNameSavesAndShowsEveryGroupAgain) {
    newExercise();
    open();
    ASSERT_TRUE(ctx.driver().replaceText(*editor->nameField(), " Wall sit "));
    ASSERT_TRUE(ctx.driver().returnKey(*editor->nameField())) << ctx.driver().lastError();
    EXPECT_LT(ctx.appState.exercise->idn, 0);
    EXPECT_EQ(ctx.model().exByIdn(ctx.appState.exercise->idn, false)->name, "Wall sit");
    for (const char* shown :
         {"sgmExType", "btnMuscle", "txtInstr", "sgmInfo", "edtDif", "edtEquip"})
        EXPECT_FALSE(find<ui::View>(shown)->isHidden()) << shown;
    EXPECT_TRUE(ctx.called("invalidateExHeaders"));
    // The minus button deletes after the question.
    ASSERT_TRUE(ctx.driver().tap(*editor->rightButton()));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("Yes"))) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("deleteViwedExercise"));
}

TEST_F(ExEditControllerTest, TheEquipmentPickerOffersFourValuesAndOKSavesThePick) {
    auto ex = savedExercise();
    ex->equipType = 4;
    ctx.model().exSave(*ex);
    open();
    auto* equip = find<ui::TextField>("edtEquip");
    ASSERT_TRUE(ctx.driver().tapAt(*equip, {10, 10})) << ctx.driver().lastError();
    auto& picker = ctx.pickers().pcr();
    EXPECT_FALSE(picker.isHidden());
    ASSERT_EQ(picker.numberOfRows(0), 4);
    EXPECT_EQ(picker.selectedRow(0), 2);
    ASSERT_TRUE(ctx.driver().pickRow(picker, 3)) << ctx.driver().lastError();
    EXPECT_EQ(equip->text(), fnd::localized("ExEquip6"));
    EXPECT_EQ(ctx.model().exByIdn(ex->idn, false)->equipType, 4);
    ASSERT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK())) << ctx.driver().lastError();
    EXPECT_EQ(ctx.model().exByIdn(ex->idn, false)->equipType, 6);
}

TEST_F(ExEditControllerTest, ChangingTheTypeOfALoggedExerciseAsksAndNoRestoresThePicture) {
    auto ex = savedExercise();
    ELDay day;
    day.setDateTimeForDate(ctx.model().tdDate() - 86400, 1);
    day.moves.emplace();
    day.moves->push_back(std::make_shared<WMove>(day.date, 1, ex));
    day.setDate(day.date);
    ASSERT_TRUE(ctx.model().exlogELDayReplace(day));
    open();
    auto* type = find<ui::SegmentedControl>("sgmExType");
    EXPECT_EQ(type->numberOfSegments(), 1);
    editor->exTypeDidChange(1);
    ASSERT_TRUE(ctx.driver().alert());
    EXPECT_EQ(ctx.driver().alert()->alertTitle(), fnd::localized("exChangeTypeMsgHdr"));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("No")));
    EXPECT_EQ(editor->logic().tmpExType, 2);
    EXPECT_TRUE(samePicture(type->image(0), KVImages::named("SPicWeights.png")));
    EXPECT_FALSE(find<ui::View>("edtEquip")->isHidden());

    editor->exTypeDidChange(1);
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("Yes")));
    EXPECT_EQ(ctx.model().exByIdn(ex->idn, false)->exType, 4);
    EXPECT_TRUE(find<ui::View>("edtEquip")->isHidden());
    EXPECT_TRUE(find<ui::View>("btnMuscle")->isHidden());
    EXPECT_EQ(editor->infoSegments()->numberOfSegments(), 4);
}

TEST_F(ExEditControllerTest, APoppedUpEditorSavesEnforcesAndTellsItsOwnerAfterTheDismissal) {
    auto ex = savedExercise();
    auto owner = std::make_shared<Owner>();
    ctx.show(owner);
    editor = std::make_shared<ExEditController>(ctx.context(), false, -1, true);
    editor->setMessageDelegate(owner.get());
    owner->presentViewController(editor, false);
    ctx.driver().settle();
    ctx.model().dbProp("exvalsdrtex", std::to_string(ex->idn));
    ASSERT_TRUE(ctx.driver().replaceText(*editor->nameField(), "Cable row wide"));
    ASSERT_TRUE(ctx.driver().tap(*find<ui::Button>("btnSave"))) << ctx.driver().lastError();
    ctx.driver().settle();
    EXPECT_EQ(owner->results, std::vector<int>{0});
    EXPECT_FALSE(owner->presentingWhenTold);
    EXPECT_EQ(ctx.model().exByIdn(ex->idn, false)->name, "Cable row wide");
    EXPECT_TRUE(ctx.called("wkClearDays"));
    EXPECT_EQ(ctx.model().dbPropInt("exvalsdrtex"), 0);
}

TEST_F(ExEditControllerTest, PickingShowsDoneThatHandsTheSavedExerciseOver) {
    ui::ViewController asking;
    ctx.addingExTo = &asking;
    savedExercise();
    open(true);
    EXPECT_EQ(editor->rightButton(), nullptr);
    editor->doneAction();
    EXPECT_EQ(ctx.callsNamed("addExToController").size(), 1u);
    ctx.addingExTo = nullptr;
}

TEST_F(ExEditControllerTest, TheFavouritesButtonShowsTheStateAndOpensTheChooser) {
    savedExercise();
    open();
    EXPECT_TRUE(samePicture(editor->favButton()->image(ui::StateNormal),
                            KVImages::named(ctx.theme().themedImName("NPicExFavs0.png"))));
    ASSERT_TRUE(ctx.driver().tap(*editor->favButton()));
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"addExerciseToFavGrp", "showExerciseFavs"}));
}

TEST_F(ExEditControllerTest, ThePicturesPageListsTheLinksAndOffersTheAddButtons) {
    auto ex = savedExercise();
    auto mvi = std::make_shared<ExMvi>();
    mvi->mvi = 1;
    mvi->clipId = "a'b";
    ASSERT_TRUE(ctx.model().exSaveMvis(ex->idn, {mvi}));
    open();
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 1));
    EXPECT_FALSE(editor->picturesPage()->isHidden());
    EXPECT_TRUE(editor->instructions()->isHidden());
    const std::string page = editor->picturesPage()->html();
    EXPECT_NE(page.find("id='yt1'"), std::string::npos);
    EXPECT_NE(page.find("/embed/a%27b'"), std::string::npos);
    EXPECT_NE(page.find("href='delmvi:1'"), std::string::npos);
    EXPECT_NE(page.find("href='pics:'"), std::string::npos);
}

}  // namespace
