#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/GoalEditController.h"
#include "Classes/measure/MsrController.h"
#include "Classes/measure/MsrLogChartController.h"
#include "Classes/measure/MsrLogDatesController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/GraphView.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppDisplayTest.h"

using nlohmann::json;

namespace {

// A measurement's year table and its goal editor as a browser user meets them, on the phone of
// 375 points and the tablet; texts measured as the program measures them.
class MsrHistoryDisplayTest : public MyAppDisplayTest,
                              public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        const bool tablet = std::string(GetParam()) == "tablet";
        ui::Device::setProfile(tablet ? ui::DeviceProfile::tablet768x1024()
                                      : ui::DeviceProfile::phone375x667());
        gfx::setTextMeasurer(&textMeasurer);
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        MyAppDisplayTest::TearDown();
        gfx::setTextMeasurer(&measurer);
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / ("MsrHistoryApp-" + std::string(GetParam()) + "-" + state + ".png")).string()));
    }
    template <class Screen>
    Screen* top() {
        return dynamic_cast<Screen*>(app->navController()->topViewController());
    }
    std::string textOf(const std::string& name) {
        const json tree = client->tree();
        const auto found = shown(tree, name);
        return found.empty() ? "" : found[0].node->value("text", std::string());
    }
    // Whether a label shows exactly that text.
    bool showsText(const std::string& text) {
        const json tree = client->tree();
        return DisplayClient::find(tree["root"], [&text](const json& n) {
                   return n.value("text", std::string()) == text;
               }) != nullptr;
    }
    void tapAt(const Placed& p) {
        post({{"type", "tap"}, {"x", p.x + p.width / 2}, {"y", p.y + p.height / 2}});
    }
    void saveWeight(double date, double kg) {
        Msr msr;
        msr.idn = 0;
        msr.date = date;
        msr.val = kg;
        msr.units = 1;
        ASSERT_TRUE(app->kv()->measurements().msrSave(msr));
    }
    void tapSegment(const std::string& name, int segment, int segments) {
        const json tree = client->tree();
        const auto found = shown(tree, name);
        ASSERT_EQ(found.size(), 1u) << name;
        const auto& s = found[0];
        post({{"type", "tap"},
              {"x", s.x + s.width * (segment + 0.5) / segments},
              {"y", s.y + s.height / 2}});
    }
    void openWeightChart() {
        tapNamed("btnXCalc");
        // The first row is the body weight.
        tapNamed("btnHistory", 0);
        ASSERT_NE(top<MsrLogChartController>(), nullptr);
    }
    gfx::CairoTextMeasurer textMeasurer;
};

TEST_P(MsrHistoryDisplayTest, TheChartShowsThirtyDaysAndSwitchesToTheTable) {
    const double today = app->kv()->tdDate();
    saveWeight(today - 40 * 86400.0 + 3600, 82);
    saveWeight(today - 3 * 86400.0 + 3600, 80);
    openWeightChart();
    snapshot("chart");
    tapSegment("sgmPeriod", 3, 4);
    auto* chart = top<MsrLogChartController>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->graph()->minTime(), today - 30 * 86400.0);
    EXPECT_EQ(chart->logic().period(), 3);
    snapshot("chart-30d");
    tapSegment("sgmView", 0, 3);
    ASSERT_NE(top<MsrLogDatesController>(), nullptr);
    // In pounds, as the measurements list chose.
    EXPECT_TRUE(showsText("176.4"));
}

TEST_P(MsrHistoryDisplayTest, ADayRowOpensItsValueAndTheEditShowsInTheTable) {
    const double today = app->kv()->tdDate();
    saveWeight(today + 3600, 80);
    saveWeight(today + 7200, 79.5);
    // From the home screen to the measurements and the weight's history chart, whose view
    // switch swaps in the table.
    openWeightChart();
    tapSegment("sgmView", 0, 3);
    // The measurements list chose pounds (the English default); the table turns to kilograms.
    tapSegment("sgmUnit", 1, 2);
    loop.advance(1);
    ASSERT_NE(top<MsrLogDatesController>(), nullptr);
    EXPECT_TRUE(showsText("80.0"));
    EXPECT_TRUE(showsText("79.5"));
    snapshot("table");

    // The first value row (the earlier value).
    const json tree = client->tree();
    const auto days = shown(tree, "cellDay");
    ASSERT_EQ(days.size(), 2u);
    tapAt(days[0]);
    ASSERT_NE(top<MsrController>(), nullptr);
    EXPECT_EQ(textOf("edtWgt"), "80");
    typeInto("edtWgt", 0, "81");
    tapNamed("btnSave");
    loop.advance(1);
    ASSERT_NE(top<MsrLogDatesController>(), nullptr);
    EXPECT_TRUE(showsText("81.0"));
    EXPECT_FALSE(showsText("80.0"));
    snapshot("edited");
    // The value's own row (the profile's copy of the latest value aside).
    EXPECT_EQ(rows("SELECT val FROM msr WHERE idn=0 AND val>80 AND dt>1000"),
              (std::vector<std::vector<std::string>>{{"81.0"}}));
}

TEST_P(MsrHistoryDisplayTest, TheGoalEditorSavesTheShortTermGoal) {
    const double today = app->kv()->tdDate();
    saveWeight(today + 3600, 80);
    // From the home screen to the measurements and the weight's history chart, whose view
    // switch swaps in the table.
    openWeightChart();
    tapSegment("sgmView", 0, 3);
    // The measurements list chose pounds (the English default); the table turns to kilograms.
    tapSegment("sgmUnit", 1, 2);
    loop.advance(1);
    tapNamed("btnGoal");
    ASSERT_NE(textOf("edtStartDate"), "(none)");
    tapNamed("swShort");
    typeInto("edtShort1", 0, "75");
    snapshot("goal");
    tapNamed("btnSave");
    loop.advance(1);
    ASSERT_NE(top<MsrLogDatesController>(), nullptr);
    EXPECT_EQ(textOf("lblGoalVal"), "75.0");
    EXPECT_EQ(rows("SELECT shortval FROM msrgoal WHERE msr=0"),
              (std::vector<std::vector<std::string>>{{"75.0"}}));
    // The distance to the goal beside the value.
    EXPECT_TRUE(showsText("5.0"));
    snapshot("goal-table");
}

INSTANTIATE_TEST_SUITE_P(Devices, MsrHistoryDisplayTest, ::testing::Values("phone", "tablet"));

}  // namespace
