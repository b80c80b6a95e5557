#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/DeviceFeeds.h"
#include "Platform/watch/SimulatedWatch.h"
#include "Platform/watch/WatchFeed.h"
#include "tests/myapp/MyAppDisplayTest.h"

namespace {

constexpr std::int32_t kWatchFullBody = 0x4B580000 + 16 * 1 + 1;

// The watch feed registered as the program registers it; the watch unpaired again afterwards.
class WatchFeedScope {
  public:
    WatchFeedScope() {
        fnd::DeviceFeeds::shared().add(watch::WatchFeed::kName,
                                       std::make_shared<watch::WatchFeed>(watch::simulatedWatch()));
    }
    ~WatchFeedScope() {
        fnd::DeviceFeeds::shared().remove(watch::WatchFeed::kName);
        watch::simulatedWatch().setPaired(false);
    }
};

class WatchDisplayTest : public MyAppDisplayTest {
  protected:
    void device(const json& request) {
        json event = request;
        event["type"] = "device";
        event["feed"] = "watch";
        ASSERT_EQ(client->post(event), 204) << event.dump();
    }
    // The display plays the posted event on the main loop, where the watch sends its message;
    // the message goes through the session's queue back to the main loop. Waiting on the queue
    // before the event was played would wait for nothing.
    void settle() {
        loop.advance(0.1);
        app->sensors().watchLink().session().barrier();
        loop.advance(0.5);
    }

    WatchFeedScope feedScope;
};

}  // namespace

// A watch paired in the display asks for a scheduled session: the exercise log of today's
// session opens on top, silent, and the context the phone sends names its day.
TEST_F(WatchDisplayTest, AWatchStartsAScheduledSessionThroughTheDisplay) {
    Schedule sch;
    sch.setLength(7);
    for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = kWatchFullBody;
    sch.wkIds = {1};
    ASSERT_TRUE(app->kv()->routines().schSave(sch));
    routinesSelection(app->routinesOpeners()).schedule.reset();
    app->routinesOpeners().schLoadIfNeeded();
    ASSERT_TRUE(app->routinesOpeners().state().schedule);
    const int sdUid = app->routinesOpeners().state().schedule->orderedDays[0]->uid;

    device({{"action", "pair"}, {"on", true}});
    device({{"action", "reachable"}, {"on", true}});
    settle();
    ASSERT_TRUE(app->sensors().awActive());
    device(
        {{"action", "send"}, {"message", {{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", sdUid}}}});
    settle();
    settle();
    auto* log = dynamic_cast<ExLogMoveController*>(app->navController()->topViewController());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(app->navController()->viewControllers().size(), 2u);
    ASSERT_TRUE(log->session().elDay());
    EXPECT_EQ(log->session().elDay()->sduid, sdUid);
    const json tree = client->tree();
    // The log shows the routine day's first move.
    EXPECT_NE(DisplayClient::find(
                  tree["root"],
                  [](const json& n) { return n.value("text", "") == "1. Barbell back squat"; }),
              nullptr)
        << tree.dump(1);

    // The log sent its day 0.1 s after it opened: nothing has changed since.
    EXPECT_FALSE(app->sensors().awSendAppContextWithExtras(nullptr));
    const auto contexts = watch::simulatedWatch().contexts();
    ASSERT_FALSE(contexts.empty());
    const json eld = json::parse(contexts.back()["eld"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(eld.is_object()) << contexts.back().dump();
    EXPECT_FALSE(contexts.back()["swks"].get<std::string>().empty());

    // A second start under the log screen keeps it and sends the context again.
    const size_t sent = watch::simulatedWatch().contexts().size();
    device(
        {{"action", "send"}, {"message", {{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", sdUid}}}});
    settle();
    EXPECT_EQ(app->navController()->topViewController(), log);
    ASSERT_EQ(watch::simulatedWatch().contexts().size(), sent + 1);
    EXPECT_EQ(watch::simulatedWatch().contexts().back()["resend"], 1);
}

// The watch's heart rate goes into the recording while no strap is connected; its end clears
// the current rate.
TEST_F(WatchDisplayTest, TheWatchsHeartRateIsRecordedUntilItStops) {
    device({{"action", "pair"}, {"on", true}});
    device({{"action", "reachable"}, {"on", true}});
    settle();
    const auto now = static_cast<long long>(loop.now());
    device({{"action", "send"}, {"message", {{"msg", "hr"}, {"d", std::to_string(now) + "\t72"}}}});
    settle();
    EXPECT_EQ(app->sensors().hrLastVal(), 72);
    device({{"action", "send"},
            {"message", {{"msg", "hr"}, {"d", std::to_string(now + 120) + "\t90"}}}});
    settle();
    EXPECT_EQ(app->sensors().hrLastVal(), 72);  // two minutes ahead: dropped
    device({{"action", "send"}, {"message", {{"msg", "hrstop"}}}});
    settle();
    EXPECT_EQ(app->sensors().hrLastVal(), 0);
}
