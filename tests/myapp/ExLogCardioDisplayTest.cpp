#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/DeviceDisplayTest.h"

using nlohmann::json;

namespace {

// Today's running, timed from the cardio header as a browser user does it on the phone of 375
// points and on the tablet; texts measured as the program measures them.
class ExLogCardioDisplayTest : public DeviceDisplayTest {
  protected:
    void snapshot(const std::string& state) { DeviceDisplayTest::snapshot("ExLogCardio", state); }
    std::string titleOf(const std::string& name) {
        const json tree = client->tree();
        const auto found = shown(tree, name);
        return found.empty() ? "" : found[0].node->value("title", std::string());
    }
};

TEST_P(ExLogCardioDisplayTest, RunningIsTimedFromTheHeaderAndItsTimeReachesTheFile) {
    auto ex = app->kv()->exercises().exByIdn(31, true);  // running
    ASSERT_TRUE(ex && ex->getExType() == 4);
    app->prefs().prefs.gpsOn = true;
    auto* log = openTodaysLog(ex);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->session().inWorkout());
    const std::string key = std::to_string(log->session().dtPerformed());
    snapshot("start");

    EXPECT_EQ(titleOf("btnTimeTtl"), fnd::localized("kbdBtnSTART"));
    tapNamed("btnTimeTtl");
    const json* sheet = nullptr;
    json tree = client->tree();
    sheet = shownAlert(tree);
    ASSERT_TRUE(sheet) << tree.dump(1);
    // A new move has no total: the stopwatch alone (and Cancel on the phone).
    EXPECT_EQ((*sheet)["alert"]["actions"].size(), tablet() ? 1u : 2u);
    snapshot("sheet");
    // The first button: the stopwatch from now.
    post({{"type", "answer"}, {"title", (*sheet)["alert"]["actions"][0]["title"]}});
    loop.advance(1);
    ASSERT_NE(app->prefsRef().timerInfo[0]->tmStart, 0);
    // Without GPS on this machine the recording is not offered; the stopwatch's screen shows.
    if (app->navController()->presentedViewController()) {
        snapshot("timer");
        app->navController()->dismissViewController(false);
    }
    loop.advance(59);
    EXPECT_EQ(titleOf("btnTimeTtl"), fnd::localized("kbdBtnSTOP"));
    snapshot("running");

    tapNamed("btnTimeTtl");
    loop.advance(1);
    EXPECT_EQ(app->prefsRef().timerInfo[0]->tmStart, 0);
    const auto stored = rows("SELECT ttltm FROM exlog WHERE dt = " + key + " AND movenum = 1");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(std::stod(stored[0][0]), 60, 1.5);
    snapshot("stopped");
}

INSTANTIATE_TEST_SUITE_P(Devices, ExLogCardioDisplayTest, ::testing::Values("phone", "tablet"));

}  // namespace
