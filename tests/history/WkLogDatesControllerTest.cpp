#include "Classes/history/WkLogDatesController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Workout.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/support/MeasuredInLanguage.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using kvtest::WkLogTestLog;

struct Device {
    const char* name;
    ui::DeviceProfile (*profile)();
};

// The list on a user file of 15 June 2025 with sessions on 3 and 4 June, on a phone of 375
// points or a tablet.
class WkLogDatesControllerTest : public ::testing::TestWithParam<Device> {
  protected:
    WkLogDatesControllerTest() : ctx((setUpDevice(GetParam()), KV_BUNDLE_DIR)), log(ctx.model()) {
        ctx.clock().set(WkLogTestLog::midnight(2025, 6, 15) + 12 * 3600);
        first = log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kBoth, "Legs");
        second = log.log(WkLogTestLog::midnight(2025, 6, 4), 1, WkLogTestLog::kCardio, "Run");
    }
    ~WkLogDatesControllerTest() override {
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
    static void setUpDevice(const Device& device) {
        ui::Device::setProfile(device.profile());
        KVLayoutTypes::registerAll();
    }
    void open() {
        screen = std::make_shared<WkLogDatesController>(ctx.context(), 0);
        ctx.show(screen);
    }
    ui::TableView& table() { return *screen->table(); }
    int rows() { return screen->logic().rowCount(0); }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    // Lets the switch's timers run behind the indicator.
    void settleSwitch() {
        ctx.loop().advance(0.2);
        ctx.driver().settle();
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            ctx.window(),
            (out / ("WkLogDates-" + std::string(GetParam().name) + "-" + state + ".png"))
                .string()));
    }

    kvtest::TestScreenContext ctx;
    WkLogTestLog log;
    double first = 0, second = 0;
    std::shared_ptr<WkLogDatesController> screen;
};

TEST_P(WkLogDatesControllerTest, MonthsCollapseAndTheMusclesModeGrowsTheHeader) {
    open();
    auto& d = ctx.driver();
    ASSERT_EQ(rows(), 6);  // June, two days, year, cardio, report
    EXPECT_EQ(table().tableHeaderView()->frame().height, 50);
    EXPECT_TRUE(find<ui::SegmentedControl>("sgmMsRule").isHidden());
    auto* day = d.cellAt(table(), {0, 1});
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->identifier(), "cellDay");
    snapshot("days");

    ASSERT_TRUE(d.tap(find<ui::Button>("btnMonth"))) << d.lastError();
    EXPECT_EQ(rows(), 4);
    ASSERT_TRUE(d.tap(find<ui::Button>("btnMonth"))) << d.lastError();
    EXPECT_EQ(rows(), 6);

    ASSERT_TRUE(d.selectRow(table(), {0, 1})) << d.lastError();
    EXPECT_EQ(ctx.callsNamed("showWkLogForDate").at(0).args,
              std::vector<std::string>{std::to_string(static_cast<long long>(first))});

    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmReport"), 1)) << d.lastError();
    settleSwitch();
    EXPECT_EQ(screen->logic().reportType(), WkLogDatesLogic::kMuscles);
    EXPECT_EQ(table().tableHeaderView()->frame().height, 95);
    EXPECT_FALSE(find<ui::SegmentedControl>("sgmMsRule").isHidden());
    EXPECT_EQ(table().numberOfSections(), 2);
    EXPECT_FALSE(find<ui::Button>("btnNew").isEnabled());
    EXPECT_FALSE(find<ui::Button>("btnAction").isEnabled());
    // The cardio row counts the two sessions; a muscle without any is faded and cannot be
    // chosen.
    auto label = [&](const ui::IndexPath& path, int tag) {
        auto* cell = d.cellAt(table(), path);
        return cell ? dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag)) : nullptr;
    };
    ASSERT_NE(label({0, 10}, 33), nullptr);
    EXPECT_EQ(label({0, 10}, 33)->text(), "2");
    EXPECT_EQ(label({0, 10}, 32)->alpha(), 1.0);
    int unused = 0;
    while (unused < 10 && screen->logic().muscleAt(0, unused).tag > 0) ++unused;
    ASSERT_NE(label({0, unused}, 32), nullptr);
    EXPECT_EQ(label({0, unused}, 32)->alpha(), 0.5);
    EXPECT_EQ(label({0, unused}, 33)->text(), "");
    // A muscle's name takes the room a row wider than the smallest phone's has, up to its count.
    const gfx::Rect name = label({0, unused}, 32)->frame();
    EXPECT_GE(name.maxX(), table().frame().width - 60);
    EXPECT_LE(name.maxX(), label({0, unused}, 33)->frame().x);
    d.selectRow(table(), {0, unused});
    EXPECT_FALSE(ctx.called("showExLogForMuscle"));
    snapshot("muscles");

    ASSERT_TRUE(d.tapSegment(find<ui::SegmentedControl>("sgmReport"), 0)) << d.lastError();
    settleSwitch();
    EXPECT_EQ(table().tableHeaderView()->frame().height, 50);
    EXPECT_EQ(rows(), 6);
}

// A received file may name a session with 100,000 characters: its row shows a few lines of the
// title and of the description, the last cut with an ellipsis, and stays a row a person taps.
TEST_P(WkLogDatesControllerTest, AHugeTitleTakesAFewLinesOfItsRow) {
    const std::string huge = "replace(hex(zeroblob(50000)), '00', 'Ab ')";
    ASSERT_TRUE(
        ctx.model().sqlExecStatement("UPDATE wklog SET title = " + huge + ", subtitle = " + huge));
    open();
    for (int row = 1; row < rows(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_LT(table().rectForRow({0, row}).height, 200);
    }
}

TEST_P(WkLogDatesControllerTest, SaveWritesTheDeletionsAndCancelLeavesWithoutThem) {
    open();
    auto& d = ctx.driver();
    auto& edit = find<ui::Button>("btnEditSave");
    ASSERT_TRUE(d.tap(edit)) << d.lastError();
    EXPECT_EQ(edit.currentTitle(), "Save");
    EXPECT_EQ(find<ui::Button>("btnNavBack").currentTitle(), "Cancel");
    EXPECT_FALSE(find<ui::Button>("btnNew").isEnabled());
    ASSERT_TRUE(d.tapEditingControl(table(), {0, 1})) << d.lastError();
    ASSERT_TRUE(d.confirmDelete(table())) << d.lastError();
    EXPECT_EQ(rows(), 5);
    snapshot("editing");

    // Cancel leaves the screen.
    ASSERT_TRUE(d.tap(find<ui::Button>("btnNavBack"))) << d.lastError();
    EXPECT_TRUE(ctx.called("viewBackAction"));

    // The application pops the screen: nothing was written. Anew, Save writes.
    ctx.window().setRootViewController(nullptr);
    screen.reset();
    EXPECT_EQ(ctx.model().log().exlogELMoveDatesForYear(2025),
              (std::vector<double>{first, second}));
    open();
    auto& save = find<ui::Button>("btnEditSave");
    ASSERT_TRUE(d.tap(save)) << d.lastError();
    ASSERT_TRUE(d.tapEditingControl(table(), {0, 1})) << d.lastError();
    ASSERT_TRUE(d.confirmDelete(table())) << d.lastError();
    ASSERT_TRUE(d.tap(save)) << d.lastError();
    EXPECT_EQ(save.currentTitle(), "Edit");
    EXPECT_EQ(ctx.model().log().exlogELMoveDatesForYear(2025), std::vector<double>{second});
    EXPECT_EQ(rows(), 5);
}

TEST_P(WkLogDatesControllerTest, TheListReloadsWhenItAppearsAfterTheLogChanged) {
    open();
    ASSERT_TRUE(ctx.driver().tap(find<ui::Button>("btnMonth")));  // June closed
    ctx.navController()->pushViewController(std::make_shared<ui::ViewController>(), false);
    ctx.driver().settle();
    // A measurement is nothing the list shows.
    ASSERT_TRUE(
        ctx.model().sqlExecStatement("INSERT INTO msr (dt, idn, val) VALUES (1000, 0, 80)"));
    EXPECT_FALSE(screen->logic().reloadIfNeeded());
    // Written behind the list's back: the announced changes reach it, read in one go.
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 5, 20), 1));
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 5, 19), 1));
    EXPECT_EQ(rows(), 4);
    ctx.navController()->popViewController(false);
    ctx.driver().settle();
    EXPECT_EQ(rows(), 5);  // May and June, both closed
    EXPECT_FALSE(screen->logic().reloadIfNeeded());

    // An import while the list is on top keeps the open month.
    auto* may = ctx.driver().cellAt(table(), {0, 0});
    ASSERT_NE(may, nullptr);
    auto* mayButton = dynamic_cast<ui::Button*>(may->contentView().viewWithTag(1));
    ASSERT_NE(mayButton, nullptr);
    ASSERT_TRUE(ctx.driver().tap(*mayButton)) << ctx.driver().lastError();
    EXPECT_EQ(rows(), 7);
    ASSERT_TRUE(log.log(WkLogTestLog::midnight(2025, 5, 21), 1));
    screen->reload();
    EXPECT_EQ(rows(), 8);
}

TEST_P(WkLogDatesControllerTest, AnEmptyYearSaysHowToLogASession) {
    open();
    auto& line = find<ui::Label>("lblNoSessions");
    EXPECT_EQ(line.text(), "");
    // The year before holds nothing.
    ASSERT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmYear"), 0))
        << ctx.driver().lastError();
    settleSwitch();
    ASSERT_EQ(rows(), 0);
    EXPECT_EQ(line.text(), fnd::localized("wkLogNoSessions"));
    snapshot("empty-year");
    ASSERT_TRUE(ctx.driver().tapSegment(find<ui::SegmentedControl>("sgmYear"), 2));
    settleSwitch();
    EXPECT_EQ(line.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogDatesControllerTest,
                         ::testing::Values(Device{"phone375", &ui::DeviceProfile::phone375x667},
                                           Device{"tablet", &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// A routine's session logged on 3 June, as its log stores it (the routine's name over its
// description), read in every language on the 320-point phone and the tablet with the real fonts:
// the day row shows the name and the description whole, the month row its count of days.
struct RoutineName {
    const char *language, *name;
};
const RoutineName kFullBody[] = {
    {"en", "Full body basics"},       {"ru", "Базовая тренировка на всё тело"},
    {"es", "Cuerpo completo básico"}, {"ja", "全身の基本メニュー"},
    {"fr", "Bases du corps entier"},  {"de", "Ganzkörper-Grundlagen"}};

class WkLogDatesReading : public WkLogDatesControllerTest {};

TEST_P(WkLogDatesReading, ARoutinesSessionAndItsMonthReadWholeInEveryLanguage) {
    ctx.model().log().exlogELDayDelete(first);
    ctx.model().log().exlogELDayDelete(second);
    for (const auto& routine : kFullBody) {
        MeasuredInLanguage in(routine.language);
        Workout wk;
        wk.split = 1;
        wk.equip = 0;
        wk.dif = 0;
        const double day = log.log(WkLogTestLog::midnight(2025, 6, 3), 1, WkLogTestLog::kWeights,
                                   routine.name, AppShared::getWkPropsDescription(wk, true));
        ASSERT_NE(day, 0);
        open();
        ASSERT_EQ(rows(), 5) << routine.language;  // June, the day, year, cardio, report
        auto& month = find<ui::Button>("btnMonth");
        EXPECT_EQ(month.currentTitle(), KVUtils::strNDays(1)) << routine.language;
        ui::testing::LayoutCheck check;
        check.readAs(std::string(KV_BUNDLE_DIR) + "/strings", routine.language);
        auto findings = check.run(ctx.window());
        // The test's stand-in bar does not fit its buttons to their titles as the program's does
        // (the display walk reads that one).
        std::erase_if(findings, [](const ui::testing::LayoutFinding& f) {
            return f.detail.find("'btnEditSave'") != std::string::npos;
        });
        EXPECT_TRUE(findings.empty()) << routine.language << "\n"
                                      << ui::testing::describe(findings);
        snapshot(std::string("routine-") + routine.language);
        // The help the bar offers is the page of this screen, titled as it is.
        const auto bars = ctx.callsNamed("navigationItem");
        ASSERT_FALSE(bars.empty());
        const auto page = AppShared::getHelpStrId(std::stoi(bars.back().args.at(1)));
        ASSERT_TRUE(page);
        const std::string help = fnd::Bundle::main().text("hlp" + *page, "html").value_or("");
        EXPECT_NE(help.find("<h1>" + fnd::localized("hmHistory") + "</h1>"), std::string::npos)
            << routine.language << ": " << help.substr(0, 300);
        screen.reset();
        ctx.window().setRootViewController(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogDatesReading,
                         ::testing::Values(Device{"phone320", &ui::DeviceProfile::phone320x480},
                                           Device{"tablet", &ui::DeviceProfile::tablet768x1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
