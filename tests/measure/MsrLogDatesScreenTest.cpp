/*
 * Drives a measurement's year table the way a user does, on each device in kMsrScreenDevices. A
 * test saves values dated today, the controller is pushed over an empty first screen, and the
 * driver taps, swipes or turns; the outcome is read from the cells, from the store and from the
 * calls that the test context recorded. The loop is advanced by hand, so work that runs after a
 * tap needs advance() or settle() before it can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/MsrController.h"
#include "Classes/measure/MsrLogDatesCells.h"
#include "Classes/measure/MsrLogDatesController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/measure/MsrScreenTestBase.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A measurement's year table pushed over a first screen, with values of today.
class MsrLogDatesScreenTest : public MsrScreenTestBase {
  protected:
    MsrLogDatesScreenTest() : MsrScreenTestBase("MsrLogDates") { today = ctx.model().tdDate(); }
    // The fixture lets go of its screen before the window is released, and both happen while the
    // base class part is still alive.
    ~MsrLogDatesScreenTest() override {
        screen.reset();
        releaseWindow();
    }
    void save(int idn, double date, double val) {
        Msr msr;
        msr.idn = idn;
        msr.date = date;
        msr.val = val;
        msr.units = 1;
        ASSERT_TRUE(ctx.model().measurements().msrSave(msr));
    }
    bool stored(int idn, double date) {
        auto msr = ctx.model().measurements().msrLoad(idn, date);
        return msr && msr->val != 0;
    }
    // The table is pushed and not shown as the first screen, so that Back has somewhere to go.
    // Calling this twice in a test replaces the held screen with a new controller.
    void open(int idn, int side) {
        ctx.show(std::make_shared<ui::ViewController>());
        screen = std::make_shared<MsrLogDatesController>(ctx.context(), idn, side);
        ctx.navController()->pushViewController(screen, false);
        ctx.loop().advance(1);
        ctx.driver().settle();
    }
    ui::TableView& table() { return *screen->table(); }
    ui::TableViewCell* cell(int row) { return table().cellForRow({0, row}); }
    // A missing cell or a view of another type gives an empty text, so a wrong row shows up as a
    // failed comparison and not as a crash.
    std::string valueAt(int row) {
        auto* c = cell(row);
        auto* label =
            c ? dynamic_cast<ui::Label*>(c->contentView().viewWithTag(MsrLogDatesCells::kValue))
              : nullptr;
        return label ? label->text() : "";
    }
    double today = 0;
    std::shared_ptr<MsrLogDatesController> screen;
};

}  // namespace

TEST_P(MsrLogDatesScreenTest, TodaysMonthShowsItsValuesAndOpensOne) {
    save(0, today + 3600, 80);
    save(0, today + 7200, 80.4);
    ctx.model().measurements().msrgoalsRef()[0] = {0, 0, 78, today + 30 * 86400.0, 0, 0};
    open(0, 0);
    auto& d = ctx.driver();
    // Today's month opens by itself: row 0 is the month and the two values follow in rows 1 and 2.
    ASSERT_EQ(table().numberOfRows(0), 3);
    EXPECT_EQ(valueAt(1), "80.0");
    EXPECT_EQ(valueAt(2), "80.4");
    EXPECT_EQ(find<ui::SegmentedControl>("sgmView").selectedSegmentIndex(), 0);
    // No health store: the columns start at 18 of the 320-point design, and stretch.
    auto* day = cell(1)->contentView().viewWithTag(MsrLogDatesCells::kDayOfMonth);
    ASSERT_TRUE(day);
    // On a content view 640 points wide the column would start at 18 * 640 / 320 = 36.
    EXPECT_NEAR(day->frame().x, 18 * cell(1)->contentView().frame().width / 320, 1e-6);
    EXPECT_FALSE(cell(1)->contentView().viewWithTag(MsrLogDatesCells::kSource));
    auto* distance =
        dynamic_cast<ui::Label*>(cell(2)->contentView().viewWithTag(MsrLogDatesCells::kDistance));
    ASSERT_TRUE(distance);
    // The goal is 78, so 80.4 lies 2.4 away.
    EXPECT_EQ(distance->text(), "2.4");
    expectLayoutClean();
    snapshot("year");

    ASSERT_TRUE(d.selectRow(table(), {0, 2})) << d.lastError();
    d.settle();
    auto* entry = dynamic_cast<MsrController*>(ctx.navController()->topViewController());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->textField1()->text(), "80.4");
    // Opening the entry already marks the table, so a changed value is read again on the way back.
    EXPECT_TRUE(screen->willReloadOnAppear());
}

TEST_P(MsrLogDatesScreenTest, RowsRemovedInEditModeGoOnlyWithSave) {
    save(0, today + 3600, 80);
    save(0, today + 7200, 81);
    open(0, 0);
    auto& d = ctx.driver();
    auto& edit = find<ui::Button>("btnEditSave");
    ASSERT_TRUE(d.tap(edit)) << d.lastError();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_EQ(edit.currentTitle(), "Save");
    EXPECT_EQ(find<ui::Button>("btnNavBack").currentTitle(), "Cancel");
    EXPECT_FALSE(find<ui::SegmentedControl>("sgmView").isEnabled());
    ASSERT_TRUE(d.tapEditingControl(table(), {0, 1})) << d.lastError();
    ASSERT_TRUE(d.confirmDelete(table())) << d.lastError();
    // Of the month and two values one value has left the list, but the store still holds it until
    // Save.
    EXPECT_EQ(table().numberOfRows(0), 2);
    expectLayoutClean();
    snapshot("edit");
    // Back leaves without deleting.
    ASSERT_TRUE(d.tap(find<ui::Button>("btnNavBack"))) << d.lastError();
    ctx.loop().advance(1);
    EXPECT_TRUE(stored(0, today + 3600));

    open(0, 0);
    // open() built a new controller, so the buttons have to be looked up again.
    auto& editAgain = find<ui::Button>("btnEditSave");
    ASSERT_TRUE(d.tap(editAgain)) << d.lastError();
    ASSERT_TRUE(d.tapEditingControl(table(), {0, 1})) << d.lastError();
    ASSERT_TRUE(d.confirmDelete(table())) << d.lastError();
    ASSERT_TRUE(d.tap(editAgain)) << d.lastError();
    ctx.loop().advance(1);
    d.settle();
    EXPECT_FALSE(screen->isEditing());
    EXPECT_FALSE(stored(0, today + 3600));
    EXPECT_TRUE(stored(0, today + 7200));
    EXPECT_EQ(table().numberOfRows(0), 2);
    EXPECT_TRUE(find<ui::SegmentedControl>("sgmView").isEnabled());

    // A swipe deletes at once.
    ASSERT_TRUE(d.swipeDelete(table(), {0, 1})) << d.lastError();
    ctx.loop().advance(1);
    d.settle();
    EXPECT_FALSE(stored(0, today + 7200));
    // With its last value gone the month row goes too, since the rows are built anew after the
    // delete.
    EXPECT_EQ(table().numberOfRows(0), 0);
}

TEST_P(MsrLogDatesScreenTest, TheGoalButtonEditsTheRightSidesRecordOnly) {
    save(3, today + 3600, 30);
    save(4, today + 3600, 31);
    open(3, 1);
    auto& d = ctx.driver();
    expectLayoutClean();
    snapshot("sides");
    // Side 1 is the average, which has no goal record of its own, so the tap must open nothing.
    ASSERT_TRUE(d.tap(find<ui::Button>("btnGoal"))) << d.lastError();
    EXPECT_FALSE(ctx.called("presentGoalEdit"));

    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmSides"), 2)) << d.lastError();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnGoal"))) << d.lastError();
    d.settle();
    const auto calls = ctx.callsNamed("presentGoalEdit");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[3], "31");  // the right side's latest value
    // The editor changed the right record and closed with OK: it is stored.
    ctx.model().measurements().msrgoalsRef()[4] = {0, 0, 29, today + 10 * 86400.0, 0, 0};
    // Either the screen or the navigation controller may be the one presenting the dialog, so both
    // are asked.
    ui::ViewController* shown = screen->presentedViewController();
    if (!shown) shown = ctx.navController()->presentedViewController();
    auto* dialog = dynamic_cast<KVMessageController*>(shown);
    ASSERT_TRUE(dialog);
    // Result 0 stands for OK and is what makes the screen store the goal.
    dialog->closeWithResult(0);
    ctx.loop().advance(1);
    // Emptying the record in memory and loading again proves that the 29 below comes from the
    // store and not from the assignment above.
    ctx.model().measurements().msrgoalsRef()[4] = {};
    ctx.model().measurements().msrLoadGoals();
    EXPECT_EQ(ctx.model().measurements().msrgoalsRef()[4].shortval, 29);
    EXPECT_EQ(find<ui::Label>("lblGoalVal").text(), "29.00");
}

TEST_P(MsrLogDatesScreenTest, BehindAnotherScreenOnlyMeasurementsMarkTheTable) {
    open(0, 0);
    ctx.navController()->pushViewController(std::make_shared<ui::ViewController>(), false);
    ctx.driver().settle();
    // A write to another table comes first, while the mark is still unset; after save() it could
    // not be told which write had set it.
    ASSERT_TRUE(ctx.model().sqlExecStatement("INSERT INTO wklog (dt) VALUES (1000)"));
    EXPECT_FALSE(screen->willReloadOnAppear());
    save(0, today + 3600, 80);
    EXPECT_TRUE(screen->willReloadOnAppear());
}

TEST_P(MsrLogDatesScreenTest, RefusingToShareReturnsToTheTable) {
    open(0, 0);
    auto& d = ctx.driver();
    auto& view = find<ui::SegmentedControl>("sgmView");
    // Choosing the comparison brings up the question. A No moves the switch back to 0 and is not
    // kept, which is why the same tap asks again further down.
    ASSERT_TRUE(d.tapSegment(view, 2)) << d.lastError();
    ASSERT_TRUE(d.answerAlert("No")) << d.lastError();
    ctx.loop().advance(1);
    EXPECT_EQ(ctx.prefs.srvStatsOn, 0);
    EXPECT_EQ(view.selectedSegmentIndex(), 0);
    EXPECT_FALSE(ctx.called("switchToMsrLogCompareWithUnits"));
    ASSERT_TRUE(d.tapSegment(view, 2)) << d.lastError();
    ASSERT_TRUE(d.answerAlert("Yes")) << d.lastError();
    ctx.loop().advance(1);
    EXPECT_EQ(ctx.prefs.srvStatsOn, 1);
    EXPECT_TRUE(ctx.called("switchToMsrLogCompareWithUnits"));
    ASSERT_TRUE(d.tapSegment(view, 1)) << d.lastError();
    EXPECT_TRUE(ctx.called("switchToMsrLogChartWithUnits"));
}

TEST_P(MsrLogDatesScreenTest, ABodyFatValueAsksWhatToDelete) {
    save(103, today + 3600, 15);
    save(204, today + 3600, 12);
    save(0, today + 3600, 80);
    open(204, 0);
    auto& d = ctx.driver();
    // The table lists id 204 alone: its month and one value. The values of ids 103 and 0 share the
    // moment but are not rows here.
    ASSERT_EQ(table().numberOfRows(0), 2);
    ASSERT_TRUE(d.selectRow(table(), {0, 1})) << d.lastError();
    const auto opened = ctx.callsNamed("showFatCalc");
    ASSERT_EQ(opened.size(), 1u);
    // The method saved at the same moment is handed on, not the id of the table.
    EXPECT_EQ(opened[0].args[0], "103");
    ASSERT_TRUE(d.swipeDelete(table(), {0, 1})) << d.lastError();
    ASSERT_TRUE(d.answerAlert("Delete all values of this moment")) << d.lastError();
    ctx.loop().advance(1);
    // The chosen answer reaches past the table and takes the weight, id 0, as well.
    for (int idn : {103, 204, 0}) EXPECT_FALSE(stored(idn, today + 3600)) << idn;
    EXPECT_EQ(table().numberOfRows(0), 0);
}

// Opened turned, then turned back: the header follows the window's width (the unit switch and
// the goal at its right edge), and again when turned once more.
TEST_P(MsrLogDatesScreenTest, TheHeaderFollowsTheWindowWhenTurnedBack) {
    if (!ui::Device::isTablet()) GTEST_SKIP() << "the phone shows the table upright only";
    save(0, today + 3600, 80);
    auto& d = ctx.driver();
    ctx.show(std::make_shared<ui::ViewController>());
    // open() is not used because the device has to be turned after the first screen is up and
    // before the table is created.
    ASSERT_TRUE(d.rotate(ui::InterfaceOrientation::LandscapeLeft)) << d.lastError();
    screen = std::make_shared<MsrLogDatesController>(ctx.context(), 0, 0);
    ctx.navController()->pushViewController(screen, false);
    ctx.loop().advance(1);
    d.settle();
    for (const auto turn :
         {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft,
          ui::InterfaceOrientation::Portrait}) {
        ASSERT_TRUE(d.rotate(turn)) << d.lastError();
        d.settle();
        const double width = ctx.window().frame().width;
        for (const char* name : {"sgmUnit", "btnGoal"}) {
            auto& control = find<ui::View>(name);
            // With nullptr as target the rectangle comes out in window coordinates, so it can be
            // held against the window's width. On a width of 768 the right edge has to lie above
            // 748 and at most at 768.
            const gfx::Rect f = control.convertRectTo(control.bounds(), nullptr);
            EXPECT_LE(f.x + f.width, width) << name;
            EXPECT_GT(f.x + f.width, width - 20) << name;
        }
        ui::testing::LayoutCheck check;
        // Two conditions must meet before a finding is dropped, the ZeroParent rule and one of the
        // two control names; a finding of another kind still fails the test.
        auto findings = check.run(ctx.window());
        // The test's stand-in bar has no name button to give its room; the program's bar keeps
        // its right-hand buttons whole when turned.
        std::erase_if(findings, [](const ui::testing::LayoutFinding& f) {
            return f.rule == ui::testing::LayoutFinding::Rule::ZeroParent &&
                   (f.detail.find("'sgmView'") != std::string::npos ||
                    f.detail.find("'btnEditSave'") != std::string::npos);
        });
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    }
    ASSERT_TRUE(d.rotate(ui::InterfaceOrientation::Portrait)) << d.lastError();
}

INSTANTIATE_TEST_SUITE_P(Devices, MsrLogDatesScreenTest, ::testing::ValuesIn(kMsrScreenDevices),
                         msrScreenDeviceName);
