/*
 * Drives the workout log through simulated taps and typing, and checks what reaches the store once
 * a set's details, colour legend, percent calculator or keyboard bar has been used. A test starts
 * with openLog, which shows the screen and types the sets. It then acts through the driver and
 * reads the result back with stored(), so a change made only on screen is not enough. The driver,
 * picker bar, preferences and run loop come from ctx, and a test advances that loop by hand where
 * a step comes with a delay. The tablet fixture at the end reuses the same set-up under another
 * device profile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlog/ColorLegendController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/PcntController.h"
#include "Classes/exlog/SetDetailsController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/exlog/ExLogTestDay.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The log of today's weights move with three typed sets, and the dialogs its rows open.
class ExLogSetDialogsTest : public ::testing::Test {
  protected:
    // Takes the first exercise of type 2 that is not counted per side, so a typed weight is stored
    // as it stands; per side, a typed 10 would be stored as 20. The search ends at 399, and
    // openLog fails if it found nothing.
    ExLogSetDialogsTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        for (int idn = 1; idn < 400 && !weights; ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (ex && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    }
    ~ExLogSetDialogsTest() override { screen.reset(); }

    // A failed ASSERT in here leaves only this function: the calling test goes on with its next
    // line.
    void openLog() {
        ASSERT_TRUE(weights);
        ctx.exlibState.exercise = weights;
        screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, 0, false, ExlogScreenOpeners::followedNow(ctx.context()), "");
        ctx.show(screen);
        const char* typed[] = {"50", "55", "60"};
        // Field 1 is the weight and field 2 the repetitions. The three weights differ so that a
        // later check can tell which set it has, for instance after one is deleted.
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(d().type(*cell(r).field(1), typed[r])) << d().lastError();
            ASSERT_TRUE(d().type(*cell(r).field(2), "10")) << d().lastError();
        }
        d().endEditing();
    }
    ui::testing::Driver& d() { return ctx.driver(); }
    // Looks the row up anew on each call and dereferences the result unchecked, so the log must be
    // showing and must hold that row.
    ExLogWgtSetCell& cell(int row) {
        auto* tbl = d().find<ui::TableView>("tbl");
        return *dynamic_cast<ExLogWgtSetCell*>(d().cellAt(*tbl, {0, row}));
    }
    template <class T>
    T* presented() {
        // Null both when nothing is presented and when the presented screen is of another type, so
        // a null result alone does not say that the log is uncovered.
        return dynamic_cast<T*>(ctx.navController()->presentedViewController());
    }
    std::vector<std::shared_ptr<WSet>> stored() {
        return storedSetsOfFirstMove(ctx.model(), today);
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights;
    double today = 0;
    std::shared_ptr<ExLogMoveController> screen;
};

TEST_F(ExLogSetDialogsTest, TheSetNumberOpensDetailsWhoseDeleteAsksFirst) {
    openLog();
    ASSERT_TRUE(d().tap(*cell(1).pasteButton())) << d().lastError();
    auto* details = presented<SetDetailsController>();
    ASSERT_TRUE(details);
    // rfind with position 0 can match only at the start, so this is a prefix test and whatever
    // follows the repetitions is left open.
    EXPECT_EQ(d().find<ui::Label>("lblData")->text().rfind("55 lb × 10", 0), 0u);
    ASSERT_TRUE(d().tapSegment(*d().find<ui::SegmentedControl>("sgmMore"), 2));
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnDelete"))) << d().lastError();
    // The details are already gone while the question is still open, so the answer below goes to
    // the log's alert.
    EXPECT_FALSE(presented<SetDetailsController>());
    // Set 2 is not the last: the log asks with its number, and "Yes" deletes it.
    ASSERT_TRUE(d().answerAlert("Yes")) << d().lastError();
    // Of 50, 55 and 60 the middle one went, so the former third set now sits at index 1.
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[1]->weight, 60);
    // The move tab is remembered for the next opening.
    EXPECT_EQ(ctx.prefs.wkSetTab[0], 2);
}

TEST_F(ExLogSetDialogsTest, AColourFromThePickerAndItsLegendReachTheSet) {
    openLog();
    ASSERT_TRUE(d().tap(*cell(0).pasteButton())) << d().lastError();
    ASSERT_TRUE(presented<SetDetailsController>());
    ASSERT_TRUE(d().type(*d().find<ui::TextField>("edtNote"), "slow"));
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnLabel"))) << d().lastError();
    ASSERT_TRUE(d().pickRow(ctx.pickers().pcr(), 2)) << d().lastError();
    // Picking a colour hides the note field. The "slow" typed above is not kept either: the stored
    // note is expected to be empty at the end.
    EXPECT_TRUE(d().find<ui::TextField>("edtNote")->isHidden());

    // The bar's legend button opens the legend editor; its text is stored from the set's day.
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerCancel())) << d().lastError();
    auto* details = presented<SetDetailsController>();
    ASSERT_TRUE(details);
    // The legend lies over the details, not directly over the navigation controller, so
    // presented() would not find it.
    auto* legend = dynamic_cast<ColorLegendController*>(details->presentedViewController());
    ASSERT_TRUE(legend);
    ASSERT_TRUE(d().type(*d().find<ui::TextField>("edtClr1"), "Heavy day"));
    // A low field scrolls the texts up; once the keyboard has gone they are back at the top.
    auto* low = d().find<ui::TextField>("edtClr6");
    ui::ScrollView* scrl = nullptr;
    // Climbs from the field to its nearest enclosing scroll view, which spares the test from
    // knowing how deeply the field is nested.
    for (ui::View* v = low; v && !scrl; v = v->superview()) scrl = dynamic_cast<ui::ScrollView*>(v);
    ASSERT_TRUE(scrl);
    ASSERT_TRUE(d().type(*low, "Deload"));
    EXPECT_GT(scrl->contentOffset().y, 0);
    d().endEditing();
    EXPECT_EQ(scrl->contentOffset().y, 0);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnSave"))) << d().lastError();
    // The text of edtClr1 is entry 1 of the day's keys, and the label for the picked colour,
    // stored below as 2, shows that same entry.
    EXPECT_EQ(ctx.model().log().exlogSetColorKeysForDate(today, false)[1].name, "Heavy day");
    EXPECT_EQ(d().find<ui::Label>("lblColorKey")->text(), "Heavy day");

    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnOK"))) << d().lastError();
    EXPECT_EQ(stored()[0]->color, 2);
    EXPECT_EQ(stored()[0]->note, "");
}

TEST_F(ExLogSetDialogsTest, APercentOfAnotherSetBecomesTheWeight) {
    openLog();
    ASSERT_TRUE(screen->setDialogs().openPcnt({0, 0}, false));
    auto* pcnt = presented<PcntController>();
    ASSERT_TRUE(pcnt);
    // Bases: the set's own 50 kg, then sets 2 and 3.
    ASSERT_TRUE(d().tap(*d().find<ui::TextField>("edtPcntOf"))) << d().lastError();
    ASSERT_TRUE(d().pickRow(*d().find<ui::PickerView>("pcr"), 2)) << d().lastError();
    ASSERT_TRUE(d().type(*d().find<ui::TextField>("edtPcnt"), "82.5")) << d().lastError();
    // Row 2 of the picker is set 3 with its 60, and 60 × 0.825 = 49.5. Rounded to the step of 5
    // chosen next, that gives the 50 stored below.
    EXPECT_DOUBLE_EQ(pcnt->pcntResult(), 49.5);
    ASSERT_TRUE(d().tap(*d().find<ui::TextField>("edtRound"))) << d().lastError();
    ASSERT_TRUE(d().pickRow(*d().find<ui::PickerView>("pcr"), 4)) << d().lastError();  // 5
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnRound"))) << d().lastError();
    EXPECT_EQ(stored()[0]->weight, 50);
    // The rounding step is kept with the exercise, not with the set.
    EXPECT_EQ(ctx.model().exercises().exByIdn(weights->idn, true)->pcntRoundTo, 5);
    // The weight field takes the keyboard half a second later.
    ctx.loop().advance(0.5);
    EXPECT_TRUE(cell(0).field(1)->isEditing());

    // Cancel changes nothing.
    ASSERT_TRUE(screen->setDialogs().openPcnt({0, 1}, false));
    ASSERT_TRUE(d().type(*d().find<ui::TextField>("edtPcnt"), "10"));
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnCancel")));
    EXPECT_EQ(stored()[1]->weight, 55);
}

TEST_F(ExLogSetDialogsTest, TheWeightFieldsBarOpensThePercentCalculator) {
    openLog();
    auto& bar = ctx.pickers();
    auto beginWeight = [&](int row) {
        ASSERT_TRUE(d().tap(*cell(row).field(1))) << d().lastError();
        bar.doPopupKbdButtonsAnimated(false);  // where the keyboard puts the bar
    };
    beginWeight(1);
    // The bar is shared between fields, and its two extra buttons take on the meaning of the field
    // being edited: here both lead to the calculator, each with a different base.
    EXPECT_EQ(bar.btnPickerNow().currentTitle(), "%");
    EXPECT_EQ(bar.btnPickerType().currentTitle(), fnd::localized("Pcnt1RM"));

    // "%": of the set's own weight and the other sets'.
    ASSERT_TRUE(d().tap(bar.btnPickerNow())) << d().lastError();
    ASSERT_TRUE(presented<PcntController>());
    ctx.loop().advance(0.5);
    EXPECT_TRUE(bar.bgndPcrBtn().isHidden());
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnCancel")));
    ctx.loop().advance(0.5);

    // "Pcnt1RM": of the move's estimated maximum, starting at the set's weight.
    beginWeight(1);
    ASSERT_TRUE(d().tap(bar.btnPickerType())) << d().lastError();
    auto* pcnt = presented<PcntController>();
    ASSERT_TRUE(pcnt);
    EXPECT_NE(d().find<ui::TextField>("edtPcntOf")->text().find(fnd::localized("ex1RMEstim")),
              std::string::npos);
    ASSERT_TRUE(d().type(*d().find<ui::TextField>("edtPcnt"), "50")) << d().lastError();
    // Read before the button is tapped, because pcnt is a plain pointer that does not keep the
    // dialog alive.
    const double half = pcnt->pcntResult();
    EXPECT_GT(half, 0);
    ASSERT_TRUE(d().tap(*d().find<ui::Button>("btnRound"))) << d().lastError();
    // Rounding to the nearest multiple of a step moves a value by half the step at most, so 2.5
    // allows for steps up to 5.
    EXPECT_NEAR(stored()[1]->weight, half, 2.5);
}

TEST_F(ExLogSetDialogsTest, CancelOnTheBarKeepsTheStoredWeight) {
    openLog();
    auto& field = *cell(2).field(1);
    // Typing adds to the text already there: "60" becomes "605". Cancel has to bring back "60",
    // otherwise the second round below would end in 6055 and not 605.
    ASSERT_TRUE(d().type(field, "5")) << d().lastError();
    ctx.pickers().doPopupKbdButtonsAnimated(false);
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerCancel())) << d().lastError();
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(field.text(), "60");
    EXPECT_EQ(stored()[2]->weight, 60);
    EXPECT_FALSE(d().alert());

    // OK keeps what was typed.
    ASSERT_TRUE(d().type(field, "5")) << d().lastError();
    ctx.pickers().doPopupKbdButtonsAnimated(false);
    ASSERT_TRUE(d().tap(ctx.pickers().btnPickerOK())) << d().lastError();
    EXPECT_EQ(stored()[2]->weight, 605);
}

TEST_F(ExLogSetDialogsTest, TheRestFieldsBarStartsTheRestTimerOfTheTypedRest) {
    // Fresh timers have no start time, so a nonzero tmStart further down can only come from this
    // test.
    for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    openLog();
    auto* rest = cell(0).field(4);
    ASSERT_TRUE(rest);
    ASSERT_TRUE(d().tap(*rest)) << d().lastError();
    // Replaces the text, since typing would add the digits to a rest the field may already show.
    ASSERT_TRUE(d().replaceText(*rest, "45")) << d().lastError();
    auto& bar = ctx.pickers();
    bar.doPopupKbdButtonsAnimated(false);
    EXPECT_TRUE(bar.btnPickerNow().isHidden());
    ASSERT_TRUE(d().tap(bar.btnPickerType())) << d().lastError();
    EXPECT_FALSE(rest->isEditing());
    // Starting the timer also ends the editing and saves the typed rest, with no OK needed in
    // between.
    EXPECT_EQ(stored()[0]->rest, 45);
    const auto& timer = *ctx.prefs.timerInfo[1];
    EXPECT_NE(timer.tmStart, 0);
    EXPECT_EQ(timer.seconds, 45);
    EXPECT_EQ(timer.getVarAtInd(1), 0);
    // Value 2 is the row of the set the timer belongs to, counted from 0.
    EXPECT_EQ(timer.getVarAtInd(2), 0);
    // The fixture's destructor stops no timer, so the test does it while the log still exists.
    ctx.stopTimer(1);
}

}  // namespace

namespace {

// On a tablet the set dialogs come in a popover over the log instead of covering it.
struct ExLogSetDialogsTablet {
    // The profile is set for the whole process, not for one screen. The destructor therefore goes
    // back to the phone, so that tests run later do not inherit the tablet.
    ExLogSetDialogsTablet() { ui::Device::setProfile(ui::DeviceProfile::tablet768x1024()); }
    ~ExLogSetDialogsTablet() { ui::Device::setProfile(ui::DeviceProfile::phone320x480()); }
};

class ExLogSetDialogsTabletTest : public ExLogSetDialogsTest {
  protected:
    // Built after the base fixture but before the test body, so openLog already lays out for the
    // tablet. It is destroyed before the base, so the screen is released under the phone profile.
    ExLogSetDialogsTablet tablet;
};

TEST_F(ExLogSetDialogsTabletTest, SetDetailsShowInAPopoverThatGoesWhenTheyClose) {
    openLog();
    ASSERT_TRUE(d().tap(*cell(1).pasteButton())) << d().lastError();
    // A popover is not presented by the navigation controller, so presented() would give null
    // here; the test looks for a button of the details instead.
    EXPECT_FALSE(ctx.navController()->presentedViewController());
    auto* cancel = d().find<ui::Button>("btnCancel");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(d().tap(*cancel)) << d().lastError();
    ctx.loop().advance(0.1);
    EXPECT_FALSE(d().find<ui::Button>("btnCancel"));
    EXPECT_EQ(stored().size(), 3u);
}

}  // namespace
