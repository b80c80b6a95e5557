#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/history/WkLogDatesController.h"
#include "Classes/services/KVRunKeeper.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/Window.h"
#include "tests/history/WkLogTestLog.h"
#include "tests/myapp/DeviceDisplayTest.h"

using nlohmann::json;

namespace {

// The history button of the home screen on a user file with two sessions this month.
class WkLogDatesDisplayTest : public DeviceDisplayTest {
  protected:
    void logTwoSessions() {
        kvtest::WkLogTestLog log(*app->kv());
        const auto now = fnd::Calendar::current().components(clock.now());
        ASSERT_TRUE(log.log(kvtest::WkLogTestLog::midnight(now.year, now.month, 1), 1));
        ASSERT_TRUE(log.log(kvtest::WkLogTestLog::midnight(now.year, now.month, 2), 1,
                            kvtest::WkLogTestLog::kBoth));
    }
    size_t count(const std::string& name) { return shown(client->tree(), name).size(); }
    void snapshot(const std::string& state) { DeviceDisplayTest::snapshot("WkLogDatesApp", state); }
};

TEST_P(WkLogDatesDisplayTest, TheHistoryButtonOpensTheListOfTheMonthsSessions) {
    logTwoSessions();
    tapNamed("btnWkHist");
    auto* list = dynamic_cast<WkLogDatesController*>(app->navController()->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count("cellMonth"), 1u);
    EXPECT_EQ(count("cellDay"), 2u);
    EXPECT_EQ(count("cellReport"), 3u);
    snapshot("days");

    tapNamed("btnMonth");
    EXPECT_EQ(count("cellDay"), 0u);
    EXPECT_EQ(count("cellMonth"), 1u);

    const auto report = shown(client->tree(), "sgmReport");
    ASSERT_EQ(report.size(), 1u);
    const auto& s = report[0];
    post({{"type", "tap"}, {"x", s.x + s.width * 0.75}, {"y", s.y + s.height / 2}});
    ASSERT_EQ(list->logic().reportType(), WkLogDatesLogic::kMuscles);
    EXPECT_EQ(list->logic().rowCount(0) + list->logic().rowCount(1), 22);
    EXPECT_EQ(count("cellDay"), 0u);
    EXPECT_EQ(count("sgmMsRule"), 1u);
    // The tablet shows all of them; the phone those that fit.
    if (tablet())
        EXPECT_EQ(count("cellMuscle"), 22u);
    else
        EXPECT_GE(count("cellMuscle"), 10u);
    snapshot("muscles");
}

// With RunKeeper connected, the action button's "get from RunKeeper" for today asks the client
// for today's whole day.
TEST_P(WkLogDatesDisplayTest, TheActionSheetImportsTodayFromRunKeeper) {
    logTwoSessions();
    app->prefsTexts().rkAccessToken = "token";
    tapNamed("btnWkHist");
    tapNamed("btnAction");
    const json tree = client->tree();
    const json* sheet = shownAlert(tree);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ((*sheet)["alert"]["actions"].size(), tablet() ? 3u : 4u);
    snapshot("actions");
    post({{"type", "answer"}, {"title", fnd::localized("rkGetFrom")}});
    ASSERT_NE(shownAlert(client->tree()), nullptr);
    snapshot("period");
    post({{"type", "answer"}, {"title", fnd::localized("Today")}});
    // The choice reaches the RunKeeper client a tenth of a second later; this test gives it no
    // service settings, so it answers that it is not configured.
    loop.advance(0.2);
    const json after = client->tree();
    const json* message = shownAlert(after);
    ASSERT_NE(message, nullptr) << after.dump(1);
    EXPECT_EQ((*message)["alert"]["message"], app->web().runKeeperClient().notConfiguredMessage());
}

INSTANTIATE_TEST_SUITE_P(Devices, WkLogDatesDisplayTest, ::testing::Values("phone375", "tablet"));

}  // namespace
