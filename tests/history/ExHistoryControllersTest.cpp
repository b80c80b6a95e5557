/*
 * Drives the table and chart screens of one exercise's history through a simulated window, on a
 * phone and on a tablet. The fixture logs three days to the user file and fixes the clock; a test
 * then sets the remembered statistic or chart period, opens a screen, taps it and checks both what
 * is shown and the calls recorded by the context. Remembered settings have to be set before the
 * screen is opened, because it reads them as it is built.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/history/ExLogChartController.h"
#include "Classes/history/ExLogDatesController.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/history/ExHistoryTestLog.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::ExHistoryTestLog;

// The name also becomes the test's suffix and part of the snapshots' file names, and phone()
// compares it.
struct HistDevice {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// A weights exercise logged on 3 and 10 June 2025 (a week apart) in a user file of 15 June,
// on a phone of 375 points or a tablet.
class ExHistoryControllersTest : public ::testing::TestWithParam<HistDevice> {
  protected:
    // The comma expression sets the device and registers the layout types before the context is
    // built, and still passes the bundle directory as its argument. In the constructor's body this
    // would come too late, after ctx exists.
    ExHistoryControllersTest()
        : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)),
          ex(ExHistoryTestLog::firstOfType(ctx.model(), 2)),
          log(ctx.model(), ex) {
        ctx.clock().set(ExHistoryTestLog::midnight(2025, 6, 15) + 12 * 3600);
        ctx.exlibState.exercise = ex;
        // Statistic 4 is the total of weight times repetitions, for example 60 x 5 = 300 on 10
        // June.
        ctx.historyState.lastExHistoryStatsType = 4;
        // The returned date of the 3 June move is kept, as it identifies that move in the recorded
        // calls.
        first = log.log(ExHistoryTestLog::midnight(2025, 6, 3), 1, {{50, 10}, {55, 8}});
        log.log(ExHistoryTestLog::midnight(2025, 6, 10), 1, {{60, 5}});
        // The day in May gives the table a second month and the chart a point before June.
        log.log(ExHistoryTestLog::midnight(2025, 5, 20), 1, {{45, 10}});
    }
    ~ExHistoryControllersTest() override {
        // The fixture gives up its screens and then empties the window, while the context they
        // were built with is still alive.
        table.reset();
        chart.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const HistDevice& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    // The dialog the screen presented (the stack presents it).
    ui::ViewController* presented() {
        // The navigation controller is asked first; the table itself is asked if there is none or
        // it presents nothing.
        auto* on = ctx.navController() ? ctx.navController()->presentedViewController() : nullptr;
        return on ? on : (table ? table->presentedViewController() : nullptr);
    }
    bool phone() const { return std::string(GetParam().name) == "phone375"; }
    void openTable() {
        table = std::make_shared<ExLogDatesController>(ctx.context(), ctx.exlibState.exercise, 0);
        ctx.show(table);
    }
    void openChart() {
        chart = std::make_shared<ExLogChartController>(ctx.context(), ctx.exlibState.exercise);
        ctx.show(chart);
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    std::string label(int tag) {
        // A missing label reads as "?", which differs from the texts the tests expect, so the
        // comparison fails instead of crashing.
        auto* l = dynamic_cast<ui::Label*>(ctx.driver().findByTag(tag));
        return l ? l->text() : "?";
    }
    void snapshot(const std::string& state) {
        // Writes a picture such as ExHistory-phone375-table.png into the build directory. It is
        // not compared with anything; just a failure to write it is reported.
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("ExHistory-" + std::string(GetParam().name) + "-" + state + ".png")).string()));
    }

    // Members are built in this order and destroyed in reverse: ex is looked up in ctx's model,
    // log needs both, and the two screens go before the context they use.
    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> ex;
    ExHistoryTestLog log;
    double first = 0;
    std::shared_ptr<ExLogDatesController> table;
    std::shared_ptr<ExLogChartController> chart;
};

// A screen of one exercise's history shows the exercise it was opened with, whatever the library
// chooses before the screen is shown (its header is built then).
TEST_P(ExHistoryControllersTest, TheTableKeepsTheExerciseItWasOpenedWith) {
    // openTable() would show the screen at once; here the library's choice has to be cleared
    // between building and showing it.
    table = std::make_shared<ExLogDatesController>(ctx.context(), ex, 0);
    ctx.exlibState.exercise = nullptr;
    ctx.show(table);
    const auto labels = ctx.driver().findAll<ui::Label>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const ui::Label* l) {
        return l->text() == ex->name;
    })) << ex->name;
    EXPECT_EQ(table->logic().rowCount(), 4);
}

TEST_P(ExHistoryControllersTest, TheTableOpensItsMonthsAndTheActualMaximumOfADay) {
    // Overrides the fixture's statistic 4 before the table is built.
    ctx.historyState.lastExHistoryStatsType = 2;
    openTable();
    auto& d = ctx.driver();
    ASSERT_EQ(table->logic().rowCount(), 4);  // May, June and its two moves
    EXPECT_EQ(find<ui::TextField>("edtStats").text(), table->logic().header().statName(true));
    snapshot("table");

    // Row 0 is May, closed, row 1 is June, and rows 2 and 3 are the moves of 3 and 10 June. Row 2
    // therefore has to report the date kept in first.
    ASSERT_TRUE(d.selectRow(*table->table(), {0, 2})) << d.lastError();
    ASSERT_EQ(ctx.callsNamed("presentORMActForMove").size(), 1u);
    EXPECT_EQ(ctx.callsNamed("presentORMActForMove")[0].args[0],
              std::to_string(static_cast<long long>(first)));
    auto* dialog = dynamic_cast<ORMActController*>(presented());
    ASSERT_NE(dialog, nullptr);
    // The dialog is closed and the driver settled first, so that the next tap reaches the table
    // again.
    dialog->closeWithResult(0);
    ctx.driver().settle();
    EXPECT_EQ(presented(), nullptr);

    // Opening May adds the one move of 20 May, which takes the table from 4 rows to 5.
    ASSERT_TRUE(d.selectRow(*table->table(), {0, 0})) << d.lastError();
    EXPECT_EQ(table->logic().rowCount(), 5);
}

TEST_P(ExHistoryControllersTest, AGoalSavedInTheEditorShowsInTheHeaderAndRows) {
    openTable();
    auto& d = ctx.driver();
    EXPECT_EQ(label(ExHistoryHeader::kTagGoalValue), "-");
    ASSERT_TRUE(d.tap(find<ui::Button>("btnGoal"))) << d.lastError();
    const auto calls = ctx.callsNamed("presentGoalEdit");
    ASSERT_EQ(calls.size(), 1u);
    // Kind, name, metric units, the last total of 300 kg on 10 June.
    EXPECT_EQ(calls[0].args[0], "0");
    EXPECT_EQ(calls[0].args[2], "1");
    EXPECT_EQ(calls[0].args[3], "300");
    auto* dialog = dynamic_cast<KVMessageController*>(presented());
    ASSERT_NE(dialog, nullptr);
    // The test plays the editor: it writes the goal into the exercise the screen shares, at the
    // index of statistic 4, and then closes the dialog, upon which the screen refreshes. The date,
    // 1 July, lies after the clock's 15 June, so this short-term goal is still in force.
    ex->goals[4].shortval = 800;
    ex->goals[4].shortdt = ExHistoryTestLog::midnight(2025, 7, 1);
    dialog->closeWithResult(0);
    d.settle();
    EXPECT_EQ(label(ExHistoryHeader::kTagGoalValue), CellNumber::fixed(800, 1));
    // Looks the exercise up again through the store, so the goal is checked there as well as on
    // the screen.
    EXPECT_EQ(ctx.model().exercises().exByIdn(ex->idn, true)->goals[4].shortval, 800);
    // Row 1 is June, whose best total of 300 is still short of 800.
    EXPECT_EQ(table->logic().monthGoalText(1), fnd::localized("msrGoalRemains"));
    snapshot("goal");
}

TEST_P(ExHistoryControllersTest, ThePickerChangesTheStatisticOnOK) {
    openTable();
    auto& d = ctx.driver();
    auto& field = find<ui::TextField>("edtStats");
    ASSERT_TRUE(d.tapAt(field, {20, 15})) << d.lastError();
    ui::PickerView& picker = ctx.pickers().pcr();
    // The picker's rows follow chartedStats(), so the row of statistic 12 is its position in that
    // list.
    const auto& offered = table->logic().header().chartedStats();
    const int reps =
        static_cast<int>(std::find(offered.begin(), offered.end(), 12) - offered.begin());
    ASSERT_TRUE(d.pickRow(picker, reps, 0)) << d.lastError();
    // The choice takes effect as soon as the wheel stops, before OK is tapped.
    EXPECT_EQ(table->logic().header().statsType(), 12);
    snapshot("picker");
    ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();
    EXPECT_EQ(field.text(), table->logic().header().statName(true));
    // Row 3 is 10 June, whose only set is 60 x 5, so statistic 12 shows its 5 repetitions.
    EXPECT_EQ(table->logic().dayTexts(3).value, CellNumber::fixed(5, 1));
    // Repetitions have no weight or distance unit to switch between.
    EXPECT_TRUE(find<ui::SegmentedControl>("sgmUnits").isHidden());
}

TEST_P(ExHistoryControllersTest, TheComparisonIsAskedForAndNoPutsTheSwitchBack) {
    openTable();
    auto& d = ctx.driver();
    auto& mode = find<ui::SegmentedControl>("sgmView");
    ASSERT_EQ(mode.numberOfSegments(), 3);
    // Segment 0 is the table, 1 the chart and 2 the comparison, which asks for consent first.
    ASSERT_TRUE(d.tapSegment(mode, 2)) << d.lastError();
    ASSERT_NE(d.alert(), nullptr);
    ASSERT_TRUE(d.answerAlert(fnd::localized("No"))) << d.lastError();
    EXPECT_EQ(mode.selectedSegmentIndex(), 0);
    // A "No" is stored as 0, and the switch returns to the table's segment.
    EXPECT_EQ(ctx.prefs.srvStatsOn, 0);
    EXPECT_FALSE(ctx.called("switchToExLogCompareWithUnits"));

    // With consent given no question comes up, but the change of screen is put off by a timer: it
    // has not happened right after the tap and has once the loop has moved on 0.2 s.
    ctx.prefs.srvStatsOn = 1;
    ASSERT_TRUE(d.tapSegment(mode, 2)) << d.lastError();
    EXPECT_FALSE(ctx.called("switchToExLogCompareWithUnits"));
    ctx.loop().advance(0.2);
    EXPECT_TRUE(ctx.called("switchToExLogCompareWithUnits"));

    // The change to the chart is checked without moving the loop on.
    ASSERT_TRUE(d.tapSegment(mode, 1)) << d.lastError();
    EXPECT_TRUE(ctx.called("switchToExLogChartWithUnits"));
}

TEST_P(ExHistoryControllersTest, TheChartRedrawsPerPeriodAndTakesTheWholePhoneInLandscape) {
    // The period is read when the chart is built, so it is set first.
    ctx.historyState.lastExHistoryChartPeriod = 3;
    openChart();
    auto& d = ctx.driver();
    GraphView& graph = *chart->graph();
    EXPECT_EQ(graph.dataSize1(), 3);  // the lead-in of 20 May and the two moves of June
    EXPECT_EQ(chart->isLooseGrid(), phone());
    snapshot("chart");

    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmPeriod"), 1)) << d.lastError();
    EXPECT_EQ(ctx.historyState.lastExHistoryChartPeriod, 1);
    // Both periods give three points here, so the label format below is what shows that the chart
    // was redrawn for the new one.
    EXPECT_EQ(graph.dataSize1(), 3);
    EXPECT_EQ(graph.xLblFormat(), "yyM");

    // The full-screen landscape layout is checked on the phone alone; the tablet's run ends here.
    if (!phone()) return;
    ASSERT_TRUE(d.rotate(ui::InterfaceOrientation::LandscapeLeft)) << d.lastError();
    EXPECT_TRUE(ctx.navController()->isNavigationBarHidden());
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    EXPECT_FALSE(chart->isLooseGrid());
    // With both bars hidden the graph fills the whole view, and the loose grid of the portrait
    // phone is gone.
    EXPECT_EQ(graph.frame(), chart->view().bounds());
    EXPECT_EQ(ctx.callsNamed("hideFileNum").empty(), false);
    snapshot("chart-landscape");
    // Turning back has to undo the landscape state, or the bar would stay hidden on later screens.
    ASSERT_TRUE(d.rotate(ui::InterfaceOrientation::Portrait)) << d.lastError();
    EXPECT_FALSE(ctx.navController()->isNavigationBarHidden());
    EXPECT_TRUE(chart->isLooseGrid());
}

// Each test runs once per device. The names become part of the test names, where GoogleTest takes
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Devices, ExHistoryControllersTest,
                         ::testing::Values(HistDevice{"phone375", &ui::DeviceProfile::phone375x667},
                                           HistDevice{"tablet",
                                                      &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
