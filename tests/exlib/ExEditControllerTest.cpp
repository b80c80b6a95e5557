/*
 * Drives the exercise editor with simulated taps, typing and alerts, and checks what the screen
 * shows, what the stores hold and which calls the editor makes to the rest of the program. A test
 * first makes an exercise current in ctx.exlibState and then opens the editor, which is not handed
 * the exercise as an argument, so this order matters. Input goes through ctx.driver() to the
 * editor, and from there to the model's stores or to the calls that ctx records. Results are
 * mostly read back from the store by idn, because the exercise in memory can differ from the saved
 * one. Settings, the network override and the picture library folder are set through static
 * access, so they are put back after use.
 */
#include "Classes/exlib/ExEditController.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlib/MetSelectController.h"
#include "Classes/exlib/MviLinkController.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Settings.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Compares the encoded pixels, so two separately loaded copies of one picture are equal. A null on
// either side gives false, which keeps two missing pictures from counting as a match.
bool samePicture(const std::shared_ptr<gfx::Image>& a, const std::shared_ptr<gfx::Image>& b) {
    return a && b && a->pngData() == b->pngData();
}

// The owner of a popped-up editor.
class Owner : public ui::ViewController, public KVMessageDelegate {
  public:
    // Runs when the editor reports that it has closed. It notes the result and whether the dialog
    // still had a presenting controller at that moment, which cannot be found out afterwards.
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
        presentingWhenTold = dialog.presentingViewController() != nullptr;
    }
    std::vector<int> results;
    // Starts as true so that a test expecting false also fails if the owner is never told.
    bool presentingWhenTold = true;
};

class ExEditControllerTest : public ::testing::Test {
  protected:
    // The layout types and the muscles are loaded before an editor exists, since savedExercise()
    // looks a muscle up by its idn. The setting gives the address under which the pictures page
    // embeds its video links.
    ExEditControllerTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        ctx.model().loadMuscles();
        fnd::Settings::shared().replace({{"videoEmbedUrl", "https://www.youtube.com/embed"}});
    }
    // The members are destroyed only after this body, so ctx is still whole here. Showing a blank
    // controller takes the tested screen off the window before ctx goes.
    ~ExEditControllerTest() override {
        fnd::Settings::shared().replace({});
        editor.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }

    // Makes an unsaved exercise current, as it is when the user has just asked for a new one.
    // Nothing is in the store until the editor saves it.
    std::shared_ptr<Exercise> newExercise(int type = 2) {
        auto ex = std::make_shared<Exercise>();
        ex->name = fnd::localized("exNewName");
        ex->exType = type;
        ex->equipType = 1;
        ex->resetLogType();
        ctx.exlibState.exercise = ex;
        return ex;
    }
    // A saved custom exercise, made current.
    std::shared_ptr<Exercise> savedExercise(int type = 2) {
        // The pointer returned is the same object as ctx.exlibState.exercise, so a change made
        // through it changes the current exercise. To see what was saved, a test has to ask the
        // store with exByIdn.
        auto ex = newExercise(type);
        ex->name = "Cable row";
        ex->muscles.push_back(std::make_shared<ExMs>(ctx.model().muscles().muscleByIdn(30), 0, 1));
        // An ASSERT macro cannot be used here because it returns without a value, and this
        // function has to return the exercise.
        EXPECT_TRUE(ctx.model().exercises().exSave(*ex));
        return ex;
    }
    // The editor pushed over a first screen, as the list opens it.
    void open(bool combined = false) {
        editor =
            std::make_shared<ExEditController>(ctx.context(), combined, combined ? 2 : -1, false);
        // The blank controller lies under the editor, so that Back has a screen to return to.
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.navController()->pushViewController(editor, false);
        ctx.driver().settle();
        // Drops the calls recorded while opening, so that a test sees only those its own steps
        // cause.
        ctx.clearCalls();
    }
    template <class T>
    T* find(const std::string& name) {
        return ctx.driver().find<T>(name);
    }
    // The switch of a logged value, its row scrolled into the window first (on the narrow
    // phone the choices' two rows leave the values' table less room).
    ui::Switch* valueSwitch(std::int32_t bit) {
        // Finds the row by its bit, since the position of a value in the table is not fixed. The
        // layout has to settle after scrolling before the switch is looked up by name, for example
        // swVal2048. If no row has the bit, nothing scrolls.
        const auto& rows = editor->logVals();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].bit == bit)
                editor->valuesTable()->scrollToRow({0, static_cast<int>(i)},
                                                   ui::TableView::ScrollPosition::Middle, false);
        ctx.driver().settle();
        return find<ui::Switch>("swVal" + std::to_string(bit));
    }

    // Declared before the editor and therefore destroyed after it, so the context outlives the
    // screen that uses it.
    kvtest::TestScreenContext ctx;
    std::shared_ptr<ExEditController> editor;
};

// Cancel drops a new exercise; Back keeps a name typed without Return (the keyboard put away,
// the screen looks complete), but an untouched new exercise still leaves nothing behind. The
// same in the exercise picker's stack, whose bar is the picker's.
TEST_F(ExEditControllerTest, ANewExerciseOpensOnTheNameCancelDropsItBackKeepsATypedName) {
    const int before = ctx.model().exercises().exCountCustom();
    struct Case {
        // The fields are a label for failure messages, the text to type, whether to leave by
        // Cancel instead of Back, whether to put the keyboard away first, and how many exercises
        // the case should add to the store.
        const char* name;
        const char* typed;
        bool cancel;
        bool hideKeyboard;
        int stored;
    };
    for (const bool combined : {false, true}) {
        for (const Case& c :
             {Case{"cancel", "Plank", true, false, 0}, Case{"back untouched", "", false, true, 0},
              Case{"back typing", "Plank", false, false, 1},
              Case{"back keyboard hidden", "Side plank", false, true, 1}}) {
            SCOPED_TRACE(std::string(c.name) + (combined ? " in the picker" : ""));
            // Counted anew for each case, because earlier cases leave their saved exercises in the
            // store.
            const int stored = ctx.model().exercises().exCountCustom();
            newExercise();
            open(combined);
            // The name has the focus as soon as the editor opens, and while it does the other
            // groups stay hidden to give it room.
            EXPECT_TRUE(editor->nameField()->isFirstResponder());
            for (const char* hidden : {"sgmExType", "btnMuscle", "lblMuscleTag", "txtInstr",
                                       "lblInstrFrame", "sgmInfo", "edtDif"})
                EXPECT_TRUE(find<ui::View>(hidden)->isHidden()) << hidden;
            if (*c.typed) ASSERT_TRUE(ctx.driver().replaceText(*editor->nameField(), c.typed));
            if (c.hideKeyboard) {
                ASSERT_TRUE(ctx.driver().endEditing());
                ctx.driver().settle();
            }
            if (c.cancel) {
                editor->cancelAction();
            } else {
                auto* back = find<ui::Button>("btnNavBack");
                ASSERT_TRUE(back);
                ASSERT_TRUE(ctx.driver().tap(*back)) << ctx.driver().lastError();
            }
            // Leaving is put off: straight after the tap the call has not been made, and it comes
            // once the loop has advanced. Checking both sides keeps the editor from going away in
            // the middle of its own event.
            EXPECT_FALSE(ctx.called("viewBackAction"));
            ctx.loop().advance(0.1);
            EXPECT_TRUE(ctx.called("viewBackAction"));
            EXPECT_EQ(ctx.model().exercises().exCountCustom(), stored + c.stored);
            if (c.stored) {
                // The current exercise's idn leads to the stored copy, so this also checks that
                // saving passed the new idn back to the exercise in memory.
                const auto kept =
                    ctx.model().exercises().exByIdn(ctx.exlibState.exercise->idn, false);
                ASSERT_TRUE(kept);
                EXPECT_EQ(kept->name, c.typed);
            }
            ctx.clearCalls();
        }
    }
    // Two of the four cases store an exercise, and the cases run once for the list and once for
    // the picker, which makes 2 x 2 = 4.
    EXPECT_EQ(ctx.model().exercises().exCountCustom(), before + 4);
}

TEST_F(ExEditControllerTest, ReturnInTheNameSavesAndShowsEveryGroupAgain) {
    newExercise();
    // Puts a list of headers in place, so that its absence further down shows that the save
    // dropped it.
    ctx.putExHeaders({});
    open();
    // The spaces around the name check that it is trimmed before it is stored.
    ASSERT_TRUE(ctx.driver().replaceText(*editor->nameField(), " Wall sit "));
    ASSERT_TRUE(ctx.driver().returnKey(*editor->nameField())) << ctx.driver().lastError();
    // A new exercise gets a negative idn when it is saved, which marks it as a custom one.
    EXPECT_LT(ctx.exlibState.exercise->idn, 0);
    EXPECT_EQ(ctx.model().exercises().exByIdn(ctx.exlibState.exercise->idn, false)->name,
              "Wall sit");
    for (const char* shown :
         {"sgmExType", "btnMuscle", "txtInstr", "sgmInfo", "edtDif", "edtEquip"})
        EXPECT_FALSE(find<ui::View>(shown)->isHidden()) << shown;
    // The exercise list is stale after the save.
    EXPECT_FALSE(ctx.exHeaders());
    // The minus button deletes after the question.
    ASSERT_TRUE(ctx.driver().tap(*editor->rightButton()));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("Yes"))) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("deleteViwedExercise"));
}

// The keyboard hidden without Return (the display's "Hide keyboard") gives the name's room back:
// the rest of a new or copied exercise can be reached.
TEST_F(ExEditControllerTest, HidingTheKeyboardOfTheNameShowsEveryGroupAgain) {
    for (bool copied : {false, true}) {
        SCOPED_TRACE(copied ? "copied" : "new");
        if (copied) {
            savedExercise();
            // An idn of 0 turns the saved exercise into a copy that keeps the name and muscle but
            // has no entry of its own yet.
            ctx.exlibState.exercise->idn = 0;
        } else {
            newExercise();
        }
        open();
        ASSERT_TRUE(ctx.driver().type(*editor->nameField(), "Plank"));
        // Takes the focus away without sending Return, so the groups must come back through the
        // end of editing and not through the Return handler.
        ASSERT_TRUE(ctx.driver().endEditing());
        ctx.driver().settle();
        EXPECT_FALSE(editor->nameField()->isFirstResponder());
        for (const char* shown : {"sgmExType", "btnMuscle", "txtInstr", "sgmInfo", "edtDif"})
            EXPECT_FALSE(find<ui::View>(shown)->isHidden()) << shown;
    }
}

// While the instructions are typed they take the room above the keyboard as a page of their
// own: the header's texts are not seen through them.
TEST_F(ExEditControllerTest, TypedInstructionsCoverTheHeaderTheyLieOver) {
    savedExercise();
    open();
    auto* instructions = find<ui::TextView>("txtInstr");
    ASSERT_TRUE(ctx.driver().type(*instructions, "Keep the back straight"))
        << ctx.driver().lastError();
    ctx.driver().settle();
    // These two lines make sure that the text really has the focus and reaches the top of its
    // parent. Otherwise the layout check could pass without the header being covered at all.
    ASSERT_TRUE(instructions->isFirstResponder());
    ASSERT_EQ(instructions->frame().y, 0);
    ui::testing::LayoutCheck check;
    // Checks the whole window and not just the text view, as the fault looked for is one view
    // showing through another.
    const auto findings = check.run(ctx.window());
    EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
}

TEST_F(ExEditControllerTest, TheEquipmentPickerOffersFourValuesAndOKSavesThePick) {
    auto ex = savedExercise();
    // The type is saved before the editor opens, so that the screen and the store both start from
    // 4.
    ex->equipType = 4;
    ctx.model().exercises().exSave(*ex);
    open();
    auto* equip = find<ui::TextField>("edtEquip");
    ASSERT_TRUE(ctx.driver().tapAt(*equip, {10, 10})) << ctx.driver().lastError();
    auto& picker = ctx.pickers().pcr();
    EXPECT_FALSE(picker.isHidden());
    // A picker row is not the equipment type itself: type 4 is selected in row 2, and row 3 stands
    // for type 6.
    ASSERT_EQ(picker.numberOfRows(0), 4);
    EXPECT_EQ(picker.selectedRow(0), 2);
    ASSERT_TRUE(ctx.driver().pickRow(picker, 3)) << ctx.driver().lastError();
    EXPECT_EQ(equip->text(), fnd::localized("ExEquip6"));
    // Picking a row changes only the text in the field. The store still holds 4 until OK is
    // tapped, which then saves 6.
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->equipType, 4);
    ASSERT_TRUE(ctx.driver().tap(ctx.pickers().btnPickerOK())) << ctx.driver().lastError();
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->equipType, 6);
}

TEST_F(ExEditControllerTest, ChangingTheTypeOfALoggedExerciseAsksAndNoRestoresThePicture) {
    auto ex = savedExercise();
    // Logs one set of moves on the day before today (86400 seconds back), because an exercise that
    // occurs in the log is handled differently when its type changes. The date is set first, as
    // the WMove is created with it.
    ELDay day;
    day.setDateTimeForDate(ctx.model().tdDate() - 86400, 1);
    // The list of moves is optional and has to be created before anything can be added to it.
    day.moves.emplace();
    day.moves->push_back(std::make_shared<WMove>(day.date, 1, ex));
    day.setDate(day.date);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(day));
    open();
    auto* type = find<ui::SegmentedControl>("sgmExType");
    // A logged exercise shows a single segment with the picture of its type, instead of a choice
    // to switch between.
    EXPECT_EQ(type->numberOfSegments(), 1);
    // Calls the handler directly with index 1, which stands for type 4, as the later check of the
    // stored exercise shows.
    editor->exTypeDidChange(1);
    ASSERT_TRUE(ctx.driver().alert());
    EXPECT_EQ(ctx.driver().alert()->alertTitle(), fnd::localized("exChangeTypeMsgHdr"));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("No")));
    // After No, the pending type, the picture and the equipment field must all be back at type 2;
    // a change that left one of them behind would show a mixed screen.
    EXPECT_EQ(editor->logic().tmpExType, 2);
    EXPECT_TRUE(samePicture(type->image(0), KVImages::named("SPicWeights.png")));
    EXPECT_FALSE(find<ui::View>("edtEquip")->isHidden());

    // The same change is asked for again, which shows that the refusal did not use up the
    // question. Type 4 has neither equipment nor muscle, but it has a fourth info segment.
    editor->exTypeDidChange(1);
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("Yes")));
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->exType, 4);
    EXPECT_TRUE(find<ui::View>("edtEquip")->isHidden());
    EXPECT_TRUE(find<ui::View>("btnMuscle")->isHidden());
    EXPECT_EQ(editor->infoSegments()->numberOfSegments(), 4);
}

TEST_F(ExEditControllerTest, APoppedUpEditorSavesEnforcesAndTellsItsOwnerAfterTheDismissal) {
    auto ex = savedExercise();
    auto owner = std::make_shared<Owner>();
    ctx.show(owner);
    // The last argument makes the editor a popped-up one; open() passes false there and pushes it
    // instead.
    editor = std::make_shared<ExEditController>(ctx.context(), false, -1, true);
    // The delegate is handed over as a plain pointer, so the owner has to live at least as long as
    // the editor; the local pointer and the window both hold it.
    editor->setMessageDelegate(owner.get());
    owner->presentViewController(editor, false);
    ctx.driver().settle();
    // Stores this exercise's idn under the property, so that reading 0 after the save proves that
    // the editor reset it.
    ctx.model().dbProp("exvalsdrtex", std::to_string(ex->idn));
    ASSERT_TRUE(ctx.driver().replaceText(*editor->nameField(), "Cable row wide"));
    ASSERT_TRUE(ctx.driver().tap(*find<ui::Button>("btnSave"))) << ctx.driver().lastError();
    // Lets the dismissal run to its end, since the owner is told only after it.
    ctx.driver().settle();
    // Comparing the whole list shows that the owner was told exactly once, with the result 0.
    EXPECT_EQ(owner->results, std::vector<int>{0});
    EXPECT_FALSE(owner->presentingWhenTold);
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, false)->name, "Cable row wide");
    EXPECT_TRUE(ctx.called("wkClearDays"));
    EXPECT_EQ(ctx.model().dbPropInt("exvalsdrtex"), 0);
}

TEST_F(ExEditControllerTest, PickingShowsDoneThatHandsTheSavedExerciseOver) {
    // This controller lives on the stack and ctx keeps only its address, so addingExTo is cleared
    // again before the test ends.
    ui::ViewController asking;
    ctx.addingExTo = &asking;
    savedExercise();
    open(true);
    // In the picker the editor has no right button of its own, so the minus that deletes an
    // exercise is not offered there.
    EXPECT_EQ(editor->rightButton(), nullptr);
    editor->doneAction();
    EXPECT_EQ(ctx.callsNamed("addExToController").size(), 1u);
    ctx.addingExTo = nullptr;
}

TEST_F(ExEditControllerTest, TheFavouritesButtonShowsTheStateAndOpensTheChooser) {
    savedExercise();
    open();
    // Compares with the themed variant of the picture, because the button shows the one for the
    // current theme and not the plain file.
    EXPECT_TRUE(samePicture(editor->favButton()->image(ui::StateNormal),
                            KVImages::named(ctx.theme().themedImName("NPicExFavs0.png"))));
    ASSERT_TRUE(ctx.driver().tap(*editor->favButton()));
    // The full list is compared, so the order counts and no other call may be made; those from
    // opening the screen were cleared by open().
    EXPECT_EQ(ctx.names(), (std::vector<std::string>{"addExerciseToFavGrp", "showExerciseFavs"}));
}

TEST_F(ExEditControllerTest, ThePicturesPageListsTheLinksAndOffersTheAddButtons) {
    auto ex = savedExercise();
    auto mvi = std::make_shared<ExMvi>();
    mvi->mvi = 1;
    // The quote in the clip id would end the single-quoted attribute in the page too early, so it
    // has to appear there as %27.
    mvi->clipId = "a'b";
    // The link is stored before the editor opens, as the page lists what the store holds for the
    // exercise. Its number 1 returns in the element id yt1 and in the link delmvi:1.
    ASSERT_TRUE(ctx.model().exercises().exSaveMvis(ex->idn, {mvi}));
    open();
    // Segment 1 swaps the instructions for the pictures page; both are checked, because they share
    // the same place.
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 1));
    EXPECT_FALSE(editor->picturesPage()->isHidden());
    EXPECT_TRUE(editor->instructions()->isHidden());
    const std::string page = editor->picturesPage()->html();
    EXPECT_NE(page.find("id='yt1'"), std::string::npos);
    EXPECT_NE(page.find("/embed/a%27b'"), std::string::npos);
    EXPECT_NE(page.find("href='delmvi:1'"), std::string::npos);
    EXPECT_NE(page.find("href='pics:'"), std::string::npos);
}

TEST_F(ExEditControllerTest, TheAddRowOpensTheChooserWhoseOKStoresTheChoiceWithoutRepeats) {
    ctx.model().setMsg(8, false);
    auto ex = savedExercise(4);
    // Gives the current exercise the activities that belong to its default value, so the list
    // starts with an entry whose code is known.
    ex->metItems = ctx.model().exercises().exMetItemsForCodes(ex->defMET(), true);
    ASSERT_TRUE(ex->metItems && !ex->metItems->empty());
    const int before = ex->metItems->front()->code;
    open();
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 3));
    auto* table = find<ui::TableView>("tbl1");
    // The add row follows the last activity, so its index equals the length of the flat list. It
    // holds for both passes, since the first one cancels and must leave the list alone.
    const int addRow = static_cast<int>(editor->exMetsFlat().size());
    // Cancel comes first: it has to leave the one original activity, which the OK pass then builds
    // on.
    for (bool ok : {false, true}) {
        ASSERT_TRUE(ctx.driver().tapEditingControl(*table, {0, addRow}))
            << ctx.driver().lastError();
        ctx.driver().settle();
        // The cast gives null if some other controller is presented, and the assertion below then
        // stops the test.
        auto* chooser =
            dynamic_cast<MetSelectController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(ctx.driver().tapSegment(*chooser->viewSwitch(), 1));
        ASSERT_TRUE(ctx.driver().type(*chooser->searchField(), "running"));
        ASSERT_TRUE(ctx.driver().returnKey(*chooser->searchField()));
        // The first running activity, and again the one the exercise has.
        ASSERT_TRUE(ctx.driver().selectRow(*chooser->table(), {0, 0}));
        // Copied out while the chooser is still open, because the pointer to it must not be used
        // once it has been dismissed.
        const int chosen = chooser->selectedMets().back()->code;
        if (ok)
            chooser->okAction();
        else
            chooser->cancelAction();
        ctx.driver().settle();
        ASSERT_FALSE(ctx.navController()->presentedViewController());
        const auto stored = ctx.model().exercises().exByIdn(ex->idn, true)->metItems;
        ASSERT_TRUE(stored);
        std::vector<int> codes;
        for (const auto& item : *stored) codes.push_back(item->code);
        if (!ok) {
            EXPECT_EQ(codes, std::vector<int>{before});
            continue;
        }
        // If the activity picked is a sub-activity, its parent's code is stored in its place;
        // without a parent it is the picked code itself. The old activity stays first and the list
        // ends at two codes, not one for each sub-activity.
        const MetItem* top = editor->exMetsFlat().items().back()->getParent();
        EXPECT_EQ(codes.front(), before);
        EXPECT_EQ(codes.size(), 2u) << "sub-activities go with their parent";
        EXPECT_EQ(codes.back(), top ? top->code : chosen);
        EXPECT_GT(editor->exMetsFlat().size(), 1u);
    }
}

TEST_F(ExEditControllerTest, TheWeightValuesShareOneStripAndTheAddRowExplainsTheMetValues) {
    struct Case {
        int type;
        std::int32_t bit;
        // The part of the strip that the row shows; no value means that the row has no strip at
        // all.
        std::optional<ui::ContentMode> strip;
    };
    // For weights the values 1, 2048 and 4096 show the top, middle and bottom of one strip, so
    // their rows read as a group. The value 32 stands outside it, and so does the value 1 for type
    // 4.
    const Case cases[] = {{2, 1, ui::ContentMode::Top},
                          {2, 2048, ui::ContentMode::Center},
                          {2, 4096, ui::ContentMode::Bottom},
                          {2, 32, std::nullopt},
                          {4, 1, std::nullopt}};
    for (const auto& c : cases) {
        savedExercise(c.type);
        open();
        ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 2));
        auto* sw = valueSwitch(c.bit);
        ASSERT_TRUE(sw) << c.bit;
        auto* cell = KVGeometry::findParentTableCell(sw);
        // The strip is looked up by its tag in the cell's content. A missing view and a view of
        // another class both give null, which the next check compares with what the case expects.
        auto* strip = dynamic_cast<SupsetHdrView*>(cell->contentView().viewWithTag(4));
        EXPECT_EQ(strip != nullptr, c.strip.has_value()) << c.type << " " << c.bit;
        if (strip && c.strip) {
            EXPECT_EQ(strip->contentMode(), *c.strip) << c.bit;
        }
    }

    ctx.model().setMsg(8, false);
    // The last case above left an exercise of type 4 current, and that type has the fourth segment
    // tapped here.
    open();
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 3));
    auto* info = find<ui::Button>("btnMetInfo");
    ASSERT_TRUE(info);
    ASSERT_TRUE(ctx.driver().tap(*info)) << ctx.driver().lastError();
    ASSERT_TRUE(ctx.driver().alert());
    EXPECT_EQ(ctx.driver().alert()->alertTitle(), fnd::localized("exCalAutoHdr"));
    EXPECT_FALSE(ctx.driver().alert()->message().empty());
    EXPECT_TRUE(ctx.driver().answerAlert(fnd::localized("Close")));
}

TEST_F(ExEditControllerTest, VideoLinksNeedTheNetworkAndABlankLinkAddsNothing) {
    auto ex = savedExercise();
    open();
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 1));
    auto* page = editor->picturesPage();
    // Makes the program believe that it is offline, whatever the machine's real connection is.
    net::NetworkStatus::setOverride(false);
    ASSERT_TRUE(ctx.driver().clickLink(*page, "mvis:")) << ctx.driver().lastError();
    EXPECT_TRUE(ctx.called("showConnectionError"));
    // Offline the error is shown instead of the link dialog, not on top of it.
    EXPECT_FALSE(ctx.navController()->presentedViewController());

    net::NetworkStatus::setOverride(true);
    // The first text is blank and must add no link, although the dialog is saved in the same way.
    // From the second only the value of v counts: aB3, up to the ampersand.
    for (const char* typed : {"  ", "https://www.youtube.com/watch?v=aB3&t=1"}) {
        ASSERT_TRUE(ctx.driver().clickLink(*page, "mvis:"));
        auto* dialog =
            dynamic_cast<MviLinkController*>(ctx.navController()->presentedViewController());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(ctx.driver().type(*dialog->linkField(), typed));
        dialog->saveAction();
        ctx.driver().settle();
    }
    // Gives the decision back to the real network state, because the override would stay in force
    // for later tests.
    net::NetworkStatus::setOverride(std::nullopt);
    const auto links = ctx.model().exercises().exListMvis(ex->idn);
    // Two dialogs were saved and one link is stored, so the blank one added nothing.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->clipId, "aB3");
    EXPECT_NE(page->html().find("/embed/aB3"), std::string::npos);

    // The number in the link is that of the stored video, and the first one added has number 1.
    // After Yes it has to be gone from the store and from the page.
    ASSERT_TRUE(ctx.driver().clickLink(*page, "delmvi:1"));
    ASSERT_TRUE(ctx.driver().alert());
    EXPECT_EQ(ctx.driver().alert()->alertTitle(), fnd::localized("exDelMviMsgHdr"));
    ASSERT_TRUE(ctx.driver().answerAlert(fnd::localized("Yes")));
    EXPECT_TRUE(ctx.model().exercises().exListMvis(ex->idn).empty());
    EXPECT_EQ(page->html().find("/embed/"), std::string::npos);
}

TEST_F(ExEditControllerTest, APickedGifIsKeptAndAStillPickedAfterItIsTheStill) {
    kvtest::TempDir library;
    std::string gif = "GIF89a";
    // The lengths are given explicitly because the data contains zero bytes, at which a string
    // built from the literal alone would end.
    gif += std::string("\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff", 13);
    for (int f = 0; f < 2; ++f)
        gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    gif += ";";
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "a.gif", gif));
    // Draws a plain picture and encodes it as a JPEG, so the test needs no picture file of its
    // own.
    gfx::Canvas canvas({40, 60});
    canvas.setFillColor(gfx::Color::rgb255(20, 120, 20));
    canvas.fillRect({0, 0, 40, 60});
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "b.jpg",
                                                     *canvas.makeImage()->jpegData(0.8)));
    ui::ImagePickerController::setLibraryFolder(library.path());
    auto ex = savedExercise();
    open();
    ASSERT_TRUE(ctx.driver().tapSegment(*editor->infoSegments(), 1));
    // Index 0 has to pick a.gif and index 1 b.jpg, the order in which the checks below expect
    // pictures 1 and 2.
    for (size_t index : {0u, 1u}) {
        ASSERT_TRUE(ctx.driver().clickLink(*editor->picturesPage(), "pics:"));
        auto* picker = dynamic_cast<ui::ImagePickerController*>(
            ctx.navController()->presentedViewController());
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->userPick(index));
        // The picked picture is taken over on the loop, so time has to pass before the screen
        // settles and the next pick starts.
        ctx.loop().advance(0.1);
        ctx.driver().settle();
    }
    ui::ImagePickerController::setLibraryFolder({});
    ASSERT_EQ(ctx.model().exercises().exListPics(ex->idn).size(), 2u);
    // The stored file must equal the original byte for byte; encoding it again as a still picture
    // would lose the second frame.
    EXPECT_EQ(fnd::FileSystem::readFile(ctx.model().exercises().exCustPicFile(ex->idn, 1)), gif);
    // The picture after a GIF gets a file type of its own, so the earlier pick leaves nothing
    // behind that affects it.
    EXPECT_TRUE(ctx.model().exercises().exCustPicFile(ex->idn, 2).ends_with(".jpg"));
    EXPECT_NE(
        editor->picturesPage()->html().find(ctx.model().exercises().exCustPicFile(ex->idn, 2)),
        std::string::npos);
}

}  // namespace
