/*
 * Taps through the calculators as a user would, on a phone and on a tablet, and checks both the
 * result on the screen and the rows left in the database. The first test visits five calculators
 * in one run, and their order matters: a value stored or calculated by one turns up in the next.
 * The other two work out body fat from tape measurements and from skinfolds, both reached from the
 * same list row. Results are saved under the start of the current day, which the tests work out
 * from the manual clock to find their rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/calc/BMICalcController.h"
#include "Classes/calc/BMRCalcController.h"
#include "Classes/calc/FatCalcController.h"
#include "Classes/calc/FatEntryController.h"
#include "Classes/calc/FatSFController.h"
#include "Classes/calc/HRCalcController.h"
#include "Classes/calc/ORMCalcController.h"
#include "Classes/calc/TDEECalcController.h"
#include "Classes/data/DbTime.h"
#include "Classes/measure/MsrRootController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppDisplayTest.h"

using nlohmann::json;

namespace {

// The calculators reached from the home screen on the phone of 375 points and the tablet, as a
// browser user taps them; texts measured as the program measures them.
class CalcDisplayTest : public MyAppDisplayTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        const bool tablet = std::string(GetParam()) == "tablet";
        // Device profile and text measurer are set before the base class's SetUp(), so that
        // whatever it lays out already uses them.
        ui::Device::setProfile(tablet ? ui::DeviceProfile::tablet768x1024()
                                      : ui::DeviceProfile::phone375x667());
        gfx::setTextMeasurer(&textMeasurer);
        MyAppDisplayTest::SetUp();
    }
    void TearDown() override {
        // The order is the reverse of SetUp(): the program ends first, then the global measurer is
        // set back, as textMeasurer is destroyed with this fixture.
        MyAppDisplayTest::TearDown();
        gfx::setTextMeasurer(&measurer);
    }
    void snapshot(const std::string& state) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / ("CalcApp-" + std::string(GetParam()) + "-" + state + ".png")).string()));
    }
    template <class Screen>
    Screen* top() {
        // The cast gives null when a different screen is on top, so the tests' null checks tell
        // whether the right calculator opened.
        return dynamic_cast<Screen*>(app->navController()->topViewController());
    }
    std::string textOf(const std::string& name) {
        const json tree = client->tree();
        const auto found = shown(tree, name);
        // An empty string comes back both when no such view is shown and when the view has no
        // text.
        return found.empty() ? "" : found[0].node->value("text", std::string());
    }
    // The calculators stand below the measurements: the list is scrolled to its end.
    void showCalculatorRows() {
        const json tree = client->tree();
        const auto table = shown(tree, "tbl");
        ASSERT_EQ(table.size(), 1u);
        post({{"type", "scroll"}, {"view", (*table[0].node)["id"]}, {"dx", 0}, {"dy", 3000}});
    }
    // The back button sits at the left of the navigation bar, under the status bar.
    void back() { post({{"type", "tap"}, {"x", 30}, {"y", 42}}); }
    gfx::CairoTextMeasurer textMeasurer;
};

TEST_P(CalcDisplayTest, HomeToCalculatorsAndBack) {
    tapNamed("btnXCalc");
    ASSERT_NE(top<MsrRootController>(), nullptr);
    showCalculatorRows();
    snapshot("list");

    tapNamed("cellCalc", 1);
    ASSERT_NE(top<BMICalcController>(), nullptr);
    tapSegment("sgmUnits", 1, 2);
    typeInto("txtHeightM", 0, "1");
    typeInto("txtHeightCm", 0, "80");
    typeInto("txtWeight", 0, "81");
    tapNamed("btnCalc");
    // 81 kg at 1.80 m gives 81 / (1.8 * 1.8) = 81 / 3.24 = 25.0.
    EXPECT_NE(textOf("lblResult").find("25.0"), std::string::npos) << textOf("lblResult");
    snapshot("bmi");
    const double today = fnd::Calendar::current().startOfDay(clock.now());
    char when[64];
    // Printed without decimals, the day's start can be put straight into the SQL text as a whole
    // number.
    std::snprintf(when, sizeof when, "%.0f", toDbTime(today));
    // Metres and centimetres are two fields but one stored height: 1 and 80 become 180.0 under 15.
    // Weight is under 0 and the result under 19.
    EXPECT_EQ(
        rows(std::string("SELECT idn, val FROM msr WHERE dt=") + when + " ORDER BY idn"),
        (std::vector<std::vector<std::string>>{{"0", "81.0"}, {"15", "180.0"}, {"19", "25.0"}}));
    back();

    tapNamed("cellCalc", 2);
    ASSERT_NE(top<BMRCalcController>(), nullptr);
    // Just weight and age are typed here; the height is left as the screen has it, so the result
    // also depends on the steps before.
    typeInto("txtWeight", 0, "80");
    typeInto("txtAge", 0, "30");
    tapNamed("btnCalc");
    EXPECT_NE(textOf("lblResult").find("1865"), std::string::npos) << textOf("lblResult");
    // The 81 kg the BMI stored for today gives way to the 80 kg typed here, and it is said.
    const json replaced = client->tree();
    const json* note = shownAlert(replaced);
    ASSERT_NE(note, nullptr);
    EXPECT_NE((*note)["alert"]["message"].get<std::string>().find("81 kg, is replaced by 80 kg"),
              std::string::npos)
        << (*note)["alert"]["message"];
    snapshot("bmr");
    post({{"type", "answer"}, {"title", "OK"}});
    back();

    tapNamed("cellCalc", 3);
    ASSERT_NE(top<TDEECalcController>(), nullptr);
    // The basal rate from the previous calculator is already filled in.
    EXPECT_EQ(textOf("edtBMR"), "1865");
    tapSegment("sgmAct", 2, 5);
    // The third activity level multiplies by 1.55: 1865 * 1.55 = 2890.75, shown as 2891.
    EXPECT_EQ(textOf("lblResult"), "2891");
    EXPECT_EQ(rows("SELECT value FROM dbprops WHERE name='tdeeact'"),
              (std::vector<std::vector<std::string>>{{"2"}}));
    snapshot("tdee");
    back();

    tapNamed("cellCalc", 4);
    ASSERT_NE(top<HRCalcController>(), nullptr);
    tapSegment("sgmHRmax", 1, 2);
    tapSegment("sgmHRrest", 1, 2);
    typeInto("edtHRmax", 0, "30");
    tapSegment("sgmZone", 2, 5);
    EXPECT_EQ(textOf("lblResult"), "151-162");
    // The pattern catches each property whose name begins with hr, so an additional one would fail
    // the test too. The 30 typed above is not kept: hrmax stays 0 while the chosen types are
    // stored as 1.
    EXPECT_EQ(rows("SELECT name, value FROM dbprops WHERE name LIKE 'hr%' ORDER BY name"),
              (std::vector<std::vector<std::string>>{
                  {"hrmax", "0"}, {"hrmaxtype", "1"}, {"hrrest", "0"}, {"hrresttype", "1"}}));
    snapshot("hr");
    back();

    tapNamed("cellCalc", 5);
    ASSERT_NE(top<ORMCalcController>(), nullptr);
    EXPECT_EQ(textOf("lblResult"), "?");
    typeInto("txtWeight", 0, "100");
    typeInto("txtReps", 0, "5");
    tapNamed("btnCalc");
    // 100 kg for 5 repetitions: 100 * 36 / (37 - 5) = 112.5.
    EXPECT_EQ(textOf("lblResult"), "112.5");
    snapshot("orm");
}

TEST_P(CalcDisplayTest, TapeBodyFatFromTheListSavesTheDay) {
    tapNamed("btnXCalc");
    showCalculatorRows();
    tapNamed("cellCalc", 0);
    auto* tape = top<FatCalcController>();
    ASSERT_NE(tape, nullptr);
    tapSegment("sgmGender", 0, 2);
    tapSegment("sgmUnits", 1, 2);
    typeInto("edtAge", 0, "30");
    typeInto("edtWeight", 0, "80");
    typeInto("txtHeightM", 0, "1");
    typeInto("txtHeightCm", 0, "78");
    typeInto("txtNeck", 0, "38");
    typeInto("txtAbd", 0, "85");
    tapNamed("btnCalc");
    loop.advance(1);
    const json tree = client->tree();
    const auto web = shown(tree, "webInfo");
    ASSERT_EQ(web.size(), 1u);
    // With height 178, neck 38 and abdomen 85, the tape formula takes the logarithms of 85 - 38 =
    // 47 and of 178 and arrives at 16.44, which the page shows as 16.4.
    EXPECT_NE(web[0].node->dump().find("16.4"), std::string::npos) << web[0].node->dump();
    snapshot("tape");
    const double today = fnd::Calendar::current().startOfDay(clock.now());
    char when[64];
    std::snprintf(when, sizeof when, "%.0f", toDbTime(today));
    EXPECT_EQ(rows(std::string("SELECT idn, val FROM msr WHERE dt=") + when +
                   " AND idn IN (0,1,9,15) ORDER BY idn"),
              (std::vector<std::vector<std::string>>{
                  {"0", "80.0"}, {"1", "38.0"}, {"9", "85.0"}, {"15", "178.0"}}));
    // Compared after rounding to two places, as the stored value has more decimals than the page
    // shows.
    EXPECT_EQ(rows(std::string("SELECT round(val,2) FROM msr WHERE idn=18 AND dt=") + when),
              (std::vector<std::vector<std::string>>{{"16.44"}}));

    // The method segment puts the manual screen in its place.
    tapSegment("sgmType", 0, 6);
    loop.advance(1);
    ASSERT_NE(top<FatEntryController>(), nullptr);
    snapshot("manual");
}

TEST_P(CalcDisplayTest, SkinfoldsFromTheTapeScreen) {
    tapNamed("btnXCalc");
    showCalculatorRows();
    tapNamed("cellCalc", 0);
    ASSERT_NE(top<FatCalcController>(), nullptr);
    tapSegment("sgmGender", 0, 2);
    tapSegment("sgmUnits", 1, 2);
    // Jackson–Pollock with three sites: a man's chest, abdomen and thigh.
    tapSegment("sgmType", 3, 6);
    loop.advance(1);
    ASSERT_NE(top<FatSFController>(), nullptr);
    typeInto("edtAge", 0, "30");
    typeInto("edtWeight", 0, "80");
    // The folds add up to 10 + 20 + 15 = 45 mm. For a man of 30 that gives a density of about
    // 1.0677, and 495 / 1.0677 - 450 is about 13.6 percent.
    typeInto("edtSF206", 0, "10");
    typeInto("edtSF204", 0, "20");
    typeInto("edtSF205", 0, "15");
    snapshot("skinfolds-typing");
    tapNamed("btnCalc");
    loop.advance(1);
    const json tree = client->tree();
    const auto web = shown(tree, "webInfo");
    ASSERT_EQ(web.size(), 1u);
    EXPECT_NE(web[0].node->dump().find("13.6"), std::string::npos) << web[0].node->dump();
    snapshot("skinfolds");
    const double today = fnd::Calendar::current().startOfDay(clock.now());
    char when[64];
    std::snprintf(when, sizeof when, "%.0f", toDbTime(today));
    // The fields' numbers are also the ids their values are stored under. The result goes under
    // 102 here, whereas the tape method's went under 18.
    EXPECT_EQ(rows(std::string("SELECT idn, round(val, 1) FROM msr WHERE dt=") + when +
                   " AND idn IN (102, 204, 205, 206) ORDER BY idn"),
              (std::vector<std::vector<std::string>>{
                  {"102", "13.6"}, {"204", "20.0"}, {"205", "15.0"}, {"206", "10.0"}}));
}

// These words choose the device in SetUp() and become part of the snapshots' file names.
INSTANTIATE_TEST_SUITE_P(Devices, CalcDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
