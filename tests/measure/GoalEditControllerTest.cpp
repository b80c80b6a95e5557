/*
 * Drives the goal dialog on a test screen as a person would, by switches, typed numbers, picked
 * dates and the Save and Cancel buttons, then checks the caller's goal record. The fixture opens
 * the dialog on its own goal, and its owner counts how often it is told of the closing. The record
 * must change at Save and stay as it was after Cancel or a refusal. After a tap that opens or
 * closes something, the loop is advanced before the outcome is read. Each test runs once for every
 * device in the list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/measure/GoalEditController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/measure/MsrScreenTestBase.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Stays at 0 while the dialog is open, so it also shows that a refused Save did not close it.
struct GoalOwner : KVMessageDelegate {
    int told = 0;
    void kvMessageDidClose(KVMessageController&) override { ++told; }
};

class GoalEditControllerTest : public MsrScreenTestBase {
  protected:
    GoalEditControllerTest() : MsrScreenTestBase("GoalEdit") {}
    // The dialog is released before the window, and both while the goal and the owner it was given
    // still exist.
    ~GoalEditControllerTest() override {
        dialog.reset();
        releaseWindow();
    }
    // Set goal, lastVal and lastDt before calling this, as the dialog is filled from them. Kind 0
    // is a weight, 1 a length and 3 a time; units 0 is imperial and 1 metric. The title is the
    // same for all kinds.
    void open(int kind, int units) {
        dialog = std::make_shared<GoalEditController>(ctx.context(), goal, kind, "Weight", units);
        dialog->setMessageDelegate(&owner);
        dialog->setLast(lastVal, lastDt);
        ctx.show(dialog);
    }
    std::string text(const std::string& field) { return find<ui::TextField>(field).text(); }
    // Uses the pattern of the screen's own formats, so no test has to spell out a date.
    std::string dateText(double date) {
        return fnd::DateFormatter::withPattern(ctx.formats.fmtDtWdMed).format(date);
    }
    // The model's date, which the dialog's default dates are counted from.
    double today() { return ctx.model().tdDate(); }

    // The caller's record, which the dialog writes into at Save.
    MsrGoalStruct goal;
    double lastVal = 0, lastDt = 0;
    GoalOwner owner;
    std::shared_ptr<GoalEditController> dialog;
};

}  // namespace

TEST_P(GoalEditControllerTest, AWeightGoalIsFilledTypedInPoundsAndSaved) {
    // The latest measurement, in kilograms and 40 days old. Switching the start part on fills in
    // this value and its date.
    lastVal = 82;
    lastDt = today() - 40 * 86400.0;
    open(0, 0);
    auto& d = ctx.driver();
    expectLayoutClean();
    EXPECT_FALSE(find<ui::Label>("lblStartDescr").isHidden());
    EXPECT_TRUE(find<ui::TextField>("edtShort1").isHidden());

    ASSERT_TRUE(d.toggle(find<ui::Switch>("swStart"))) << d.lastError();
    EXPECT_TRUE(find<ui::Label>("lblStartDescr").isHidden());
    EXPECT_EQ(text("edtStartDate"), dateText(lastDt));
    // 82 kg in pounds, at most three decimals.
    EXPECT_EQ(text("edtStart1"), "180.779");
    ASSERT_TRUE(d.toggle(find<ui::Switch>("swShort"))) << d.lastError();
    ASSERT_TRUE(d.toggle(find<ui::Switch>("swLong"))) << d.lastError();
    // Parts without a date get one counted from today: 60 days ahead for the short term, 365 for
    // the long.
    EXPECT_EQ(text("edtShortDate"), dateText(today() + 60 * 86400.0));
    EXPECT_EQ(text("edtLongDate"), dateText(today() + 365 * 86400.0));

    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtShort1"), "170")) << d.lastError();
    snapshot("typing");
    // Typing is ended and given time to settle before a date field brings up the shared picker.
    ASSERT_TRUE(d.endEditing());
    ctx.loop().advance(1);
    // The long-term date picked on the shared date picker, kept at midnight.
    ASSERT_TRUE(d.tap(find<ui::TextField>("edtLongDate"))) << d.lastError();
    ctx.loop().advance(1);
    expectLayoutClean();
    snapshot("date");
    // An hour past midnight on purpose: the saved date is checked below without that hour.
    const double picked = today() + 200 * 86400.0 + 3600;
    ASSERT_TRUE(d.pickDate(ctx.pickers().dtp(), picked)) << d.lastError();
    ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();
    ctx.loop().advance(1);
    // Shown again in kilograms; the stored value stays metric.
    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmUnit"), 1)) << d.lastError();
    // 170 lb times 0.45359237 is 77.1107 kg, shown with three decimals.
    EXPECT_EQ(text("edtShort1"), "77.111");
    snapshot("metric");

    ASSERT_TRUE(d.tap(find<ui::Button>("btnSave"))) << d.lastError();
    ctx.loop().advance(1);
    // The result is 0 after Save and 1 after Cancel.
    EXPECT_EQ(dialog->messageResult(), 0);
    EXPECT_EQ(owner.told, 1);
    // Compared exactly, because this value was never typed. Reading the shown 180.779 lb back
    // would give about 81.99998 kg, so an untouched field must not be converted again.
    EXPECT_EQ(goal.startval, 82);
    EXPECT_EQ(goal.startdt, lastDt);
    // The typed 170 lb keeps its full precision; the rounded 77.111 on screen is not what gets
    // saved.
    EXPECT_NEAR(goal.shortval, 77.1107029, 1e-7);
    EXPECT_EQ(goal.shortdt, today() + 60 * 86400.0);
    EXPECT_EQ(goal.longdt, today() + 200 * 86400.0);
}

// A text set into a field by other means than its keys (pasted, set by code) is read at Save by
// the one reading of typed numbers: refused with its reason, the goal left as it was.
TEST_P(GoalEditControllerTest, ATextThatIsNoNumberIsRefusedAtSave) {
    // Value and date of the start, the short term and the long term, in that order. The zeros
    // leave the long-term part off.
    goal = {80, today() - 86400, 78, today() + 86400, 0, 0};
    const MsrGoalStruct before = goal;
    open(0, 1);
    auto& d = ctx.driver();
    auto& field = find<ui::TextField>("edtShort1");
    field.setText("77.5.5");
    // The tap itself succeeds; the refusal shows only in the alert that follows.
    ASSERT_TRUE(d.tap(find<ui::Button>("btnSave"))) << d.lastError();
    ctx.loop().advance(1);
    ASSERT_NE(d.alert(), nullptr);
    EXPECT_EQ(d.alert()->message(), "One decimal mark only.");
    ASSERT_TRUE(d.answerAlert(0)) << d.lastError();
    EXPECT_EQ(owner.told, 0);
    EXPECT_EQ(goal.shortval, before.shortval);
    // The dialog is still open after the refusal, and a corrected number can be saved from it.
    ASSERT_TRUE(d.replaceText(field, "77.5")) << d.lastError();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnSave"))) << d.lastError();
    ctx.loop().advance(1);
    EXPECT_EQ(owner.told, 1);
    EXPECT_EQ(goal.shortval, 77.5);
}

TEST_P(GoalEditControllerTest, CancelLeavesTheCallersRecord) {
    goal = {80, today() - 86400, 78, today() + 86400, 0, 0};
    const MsrGoalStruct before = goal;
    open(0, 1);
    auto& d = ctx.driver();
    // The start part was on, so this switches it off. Saved, it would clear the 80 and its date,
    // which makes the comparison after Cancel meaningful.
    ASSERT_TRUE(d.toggle(find<ui::Switch>("swStart"))) << d.lastError();
    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtShort1"), "75")) << d.lastError();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnCancel"))) << d.lastError();
    ctx.loop().advance(1);
    EXPECT_EQ(dialog->messageResult(), 1);
    // The owner is told of a cancelled dialog too, and has to look at the result to tell it from a
    // saved one.
    EXPECT_EQ(owner.told, 1);
    EXPECT_EQ(goal.startval, before.startval);
    EXPECT_EQ(goal.startdt, before.startdt);
    EXPECT_EQ(goal.shortval, before.shortval);
}

TEST_P(GoalEditControllerTest, ATimeGoalShowsMinutesAndSeconds) {
    // A time is stored in seconds: 125 is 2 minutes and 5 seconds, split over the two fields.
    goal = {0, 0, 125, today() + 86400, 0, 0};
    open(3, 1);
    auto& d = ctx.driver();
    EXPECT_EQ(text("edtShort1"), "2");
    EXPECT_EQ(text("edtShort2"), "5");
    EXPECT_FALSE(find<ui::Label>("lblShortUnit2").isHidden());
    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtShort1"), "12")) << d.lastError();
    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtShort2"), "30.5")) << d.lastError();
    // Minutes hold three digits.
    d.type(find<ui::TextField>("edtShort1"), "99");
    // The field held 12. The first 9 makes 129, and the second would be a fourth digit, so it is
    // dropped.
    EXPECT_EQ(text("edtShort1"), "129");
    ASSERT_TRUE(d.replaceText(find<ui::TextField>("edtShort1"), "12")) << d.lastError();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnSave"))) << d.lastError();
    ctx.loop().advance(1);
    // 12 times 60 plus 30.5.
    EXPECT_EQ(goal.shortval, 750.5);
    auto& units = find<ui::SegmentedControl>("sgmUnit");
    // A time has no choice of units, so the control is disabled, without a title on its first
    // segment and with nothing selected.
    EXPECT_FALSE(units.isEnabled());
    EXPECT_EQ(units.title(0).value_or(""), "");
    EXPECT_EQ(units.selectedSegmentIndex(), -1);
}

TEST_P(GoalEditControllerTest, AWeightOrALengthIsShownInTheUnitChosen) {
    struct Case {
        int kind, units;
        const char *imperial, *metric;
    } cases[] = {
        {0, 0, "lb", "kg"},
        {0, 1, "lb", "kg"},
        {1, 0, "in", "cm"},
        {1, 1, "in", "cm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.units));
        // The dialog of the previous round is let go before the goal is reset and a new one
        // opened.
        dialog.reset();
        // The stored 50 is metric in each round. Shown in imperial units it is 50 / 0.45359237 =
        // 110.231 lb, or 50 / 2.54 = 19.685 in.
        goal = {0, 0, 50, today() + 86400, 0, 0};
        open(c.kind, c.units);
        auto& units = find<ui::SegmentedControl>("sgmUnit");
        EXPECT_EQ(units.title(0).value_or(""), fnd::localized(c.imperial));
        EXPECT_EQ(units.title(1).value_or(""), fnd::localized(c.metric));
        EXPECT_EQ(units.selectedSegmentIndex(), c.units);
        EXPECT_TRUE(units.isEnabled());
        // The value is shown in the unit named.
        EXPECT_EQ(text("edtShort1"), c.units == 1 ? "50" : c.kind == 0 ? "110.231" : "19.685");
        EXPECT_TRUE(find<ui::TextField>("edtShort2").isHidden());
        expectLayoutClean();
        if (c.kind == 1) snapshot("length" + std::to_string(c.units));
    }
    // A length typed in inches is kept in centimetres.
    ASSERT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmUnit"), 0));
    // The dialog of the last round, a length in centimetres, is still open and has just been
    // switched to inches. 15 times 2.54 gives the 38.1 checked below.
    ASSERT_TRUE(ctx.driver().replaceText(find<ui::TextField>("edtShort1"), "15"));
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnSave"))) << ctx.driver().lastError();
    ctx.loop().advance(1);
    EXPECT_NEAR(goal.shortval, 38.1, 1e-9);
}

TEST_P(GoalEditControllerTest, TheFriendsFileIsReadOnly) {
    // Set before the dialog opens; with this file chosen, its controls come up disabled.
    ctx.prefs.fileId = 200;
    open(0, 1);
    for (const char* name : {"swStart", "swShort", "swLong"})
        EXPECT_FALSE(find<ui::Switch>(name).isEnabled()) << name;
    for (const char* name :
         {"edtStartDate", "edtShortDate", "edtLongDate", "edtStart1", "edtShort1", "edtLong1"})
        EXPECT_FALSE(find<ui::TextField>(name).isEnabled()) << name;
    EXPECT_FALSE(find<ui::Button>("btnSave").isEnabled());
}

// Runs each test above once per device and names the runs after the devices.
INSTANTIATE_TEST_SUITE_P(Devices, GoalEditControllerTest, ::testing::ValuesIn(kMsrScreenDevices),
                         msrScreenDeviceName);
