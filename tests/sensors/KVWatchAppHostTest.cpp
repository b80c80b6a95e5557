#include "Classes/sensors/KVWatchAppHost.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/sensors/KVWatchLink.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "Platform/watch/SimulatedWatch.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

using nlohmann::json;

// The template's full-body routine day, planned for the first session of every weekday.
constexpr std::int32_t kHostFullBodyDay = 0x4B580000 + 16 * 1 + 1;

// The application's side of the watch on the screen context: the real link, a paired watch in
// reach, a home screen at the root and a schedule of the template's routine.
class KVWatchAppHostTest : public ::testing::Test {
  protected:
    KVWatchAppHostTest() {
        Schedule sch;
        sch.setLength(7);
        for (int i = 0; i < 7; ++i) sch.orderedDays[i]->wdUids()[0] = kHostFullBodyDay;
        sch.wkIds = {1};
        EXPECT_TRUE(ctx.model().routines().schSave(sch));
        ctx.schLoadIfNeeded();
        // The schedule's routine with its days cached, as once the schedule was shown.
        ctx.model().routines().loadWkHeaders();
        ctx.model().routines().wkLoadForIds({1});
        sdUid = ctx.routinesState.schedule->orderedDays[0]->uid;
        ctx.show(std::make_shared<ui::ViewController>());
        ctx.setWatchPaired(true);
    }
    ~KVWatchAppHostTest() override {
        ctx.window().setRootViewController(nullptr);
        ctx.loop().runUntilIdle();
    }
    void fromWatch(const json& message) {
        ASSERT_TRUE(ctx.watch().send(message)) << message.dump();
        ctx.settleWatch();
    }
    ExLogMoveController* log() {
        return dynamic_cast<ExLogMoveController*>(ctx.navController()->topViewController());
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    int sdUid = 0;
};

}  // namespace

// "wkstart" opens today's session as the second screen, asking nothing; the log asks the health
// store to open the watch's application and sends the day shortly after.
TEST_F(KVWatchAppHostTest, AWatchStartedSessionOpensSilentAndSendsItsDay) {
    ASSERT_TRUE(ctx.awActive());
    fromWatch({{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", sdUid}});
    ASSERT_NE(log(), nullptr);
    EXPECT_EQ(log()->presentedViewController(), nullptr);
    EXPECT_EQ(ctx.navController()->viewControllers().size(), 2u);
    EXPECT_TRUE(ctx.called("awStartWatchAppForWorkout"));
    const size_t before = ctx.watch().contexts().size();
    ctx.loop().advance(0.1);
    ASSERT_EQ(ctx.watch().contexts().size(), before + 1);
    const json eld =
        json::parse(ctx.watch().contexts().back()["eld"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(eld.is_object()) << ctx.watch().contexts().back().dump();
}

// A move the watch performs takes the routine's planned sets, and the next context gives it
// the health store's activity type.
TEST_F(KVWatchAppHostTest, AMovePerformedOnTheWatchTakesItsPlannedSets) {
    fromWatch({{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", sdUid}});
    ASSERT_NE(log(), nullptr);
    ASSERT_TRUE(ctx.routinesState.workout);
    ctx.routinesState.workout->perfSchedType = 1;
    const auto day = log()->cday();
    ASSERT_TRUE(day && day->moves && day->moves->size() > 1);
    const auto move = (*day->moves)[1];
    ASSERT_EQ(move->num, 0);
    ASSERT_TRUE(move->mvPlan);
    WMove::SetList planned;
    for (int i = 0; i < 3; ++i) {
        auto set = std::make_shared<WSet>();
        set->reps = 7;
        set->weight = 42;
        planned.push_back(set);
    }
    move->mvPlan->sets = planned;

    fromWatch({{"msg", "mvperform"}, {"i", 1}});
    EXPECT_EQ(log()->moveInd(), 1);
    EXPECT_NE(move->num, 0);
    ASSERT_EQ(ctx.callsNamed("cdayDefValsToMoveInd").size(), 1u);
    EXPECT_EQ(ctx.callsNamed("cdayDefValsToMoveInd")[0].args[0], "1");
    ASSERT_TRUE(move->sets);
    ASSERT_EQ(move->sets->size(), 3u);
    for (const auto& set : *move->sets) {
        EXPECT_EQ(set->reps, 7);
        EXPECT_EQ(set->weight, 42);
    }
    EXPECT_FALSE(log()->silent());

    ctx.awSendAppContextWithExtras();
    EXPECT_EQ(move->hkWkType, 3000);
    EXPECT_TRUE(ctx.called("hkWkTypeForWMove"));
}
