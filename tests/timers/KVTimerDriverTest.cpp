/*
 * Starts and stops timers in a test screen context, advances its loop by hand and checks what
 * happens on the way: zone beeps, requests to the health store and refreshes of the top bar. The
 * fixture fills five timer slots, with slot 4 as the heart-rate clock. Beeps and requests are read
 * from the calls the context records, refreshes from a bar that counts them.
 */
#include "Classes/timers/KVTimerDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/View.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A top bar that counts what the tick asks of it.
class CountingBar : public KVTopMenu, public KVSensorScreen {
  public:
    ui::View& view() override { return *view_; }
    std::shared_ptr<ui::View> viewPtr() override { return view_; }
    ui::ScrollView& scrl() override { return *scrl_; }
    int menuResult() const override { return Nothing; }
    void viewWillAppear() override {}
    void viewDidLayout() override {}
    void refresh() override { ++refreshed; }
    void closeWithResult(int) override {}
    void hrRefreshGraph() override { ++graphs; }

    int refreshed = 0;
    int graphs = 0;

  private:
    // Created together with the bar, so that view() and scrl() have something to dereference from
    // the start.
    std::shared_ptr<ui::View> view_ = std::make_shared<ui::View>();
    std::shared_ptr<ui::ScrollView> scrl_ = std::make_shared<ui::ScrollView>();
};

class KVTimerDriverTest : public testing::Test {
  protected:
    KVTimerDriverTest() {
        // Slots get 60, 120, up to 300 seconds; the line after the loop then replaces the 300 of
        // slot 4.
        for (int i = 0; i < 5; ++i) {
            auto& t = ctx.prefs.timerInfo[static_cast<size_t>(i)];
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60 * (i + 1);
            t->volume = 0.66;
        }
        slot(4).seconds = 99999999;
    }
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    // The heart-rate clock with zone 120 to 140 and a sample taken in now, as the watch sends.
    void heartRate(int newest) {
        // Zone 0 counts as a chosen zone; the tick tests pass -1 for none.
        slot(4).hrZone = 0;
        slot(4).hrFrom = 120;
        slot(4).hrTo = 140;
        ctx.hrAddValues({HrValue(ctx.clock().now(), newest)});
        ctx.settleHr();
    }
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

TEST_F(KVTimerDriverTest, ZoneBeepsSoundOnEvenSecondsTwoBeatsOutside) {
    // With the zone 120 to 140, one beat outside (141) is still silent; 142 gives beep 5 for too
    // high and 118 beep 4 for too low.
    const struct {
        int newest;
        const char* beep;
    } cases[] = {{141, nullptr}, {142, "5"}, {118, "4"}, {139, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newest);
        heartRate(c.newest);
        ctx.clearCalls();
        // The heart-rate clock alone gives no zone beeps, so another clock has to run beside it.
        ctx.startTimer(3, 0);
        ctx.startTimer(4, 0);
        const double start = ctx.clock().now();
        std::vector<double> at;
        // Eight half-second steps make four seconds, which hold two even seconds wherever they
        // begin. Comparing the count around each step tells when a beep came.
        for (int i = 0; i < 8; ++i) {
            const size_t before = ctx.callsNamed("playTimerSound").size();
            ctx.loop().advance(0.5);
            const auto calls = ctx.callsNamed("playTimerSound");
            if (calls.size() > before) {
                EXPECT_EQ(calls.back().args, (std::vector<std::string>{"4", c.beep}));
                // Rounded before the parity check below, whose cast would otherwise turn a time
                // such as 101.999 into the odd 101.
                at.push_back(std::round(ctx.clock().now()));
            }
        }
        if (!c.beep) {
            EXPECT_TRUE(at.empty());
        } else {
            EXPECT_EQ(at.size(), 2u);
            for (double s : at) EXPECT_EQ(static_cast<long long>(s) % 2, 0) << s - start;
        }
        ctx.stopTimer(4);
        ctx.stopTimer(3);
    }
}

// After Finish a strap connected again runs the heart-rate clock alone: no zone beeps then,
// while the move's stopwatch or the workout clock makes them heard.
TEST_F(KVTimerDriverTest, ZoneBeepsOnlyWhileTheMoveOrTheWorkoutIsTimed) {
    heartRate(160);
    // -1 leaves the heart-rate clock alone, the one round that must stay silent although 160 is
    // far above the zone.
    for (const int clock : {-1, 0, 3}) {
        SCOPED_TRACE(clock);
        ctx.clearCalls();
        if (clock >= 0) ctx.startTimer(clock, 0);
        ctx.startTimer(4, 0);
        ctx.loop().advance(4);
        EXPECT_EQ(ctx.called("playTimerSound"), clock >= 0);
        ctx.stopTimer(4);
        if (clock >= 0) ctx.stopTimer(clock);
        // Stamps a new sample with the advanced time, so that its age does not build up from round
        // to round.
        heartRate(160);
    }
}

TEST_F(KVTimerDriverTest, NoZoneBeepOnceTheNewestRateIsAMinuteOld) {
    heartRate(160);
    ctx.loop().advance(61);
    // Drops whatever the first 61 seconds recorded; just the four seconds after the sample has
    // passed a minute count.
    ctx.clearCalls();
    ctx.loop().advance(4);
    EXPECT_FALSE(ctx.called("playTimerSound"));
}

TEST_F(KVTimerDriverTest, TheHealthStoreIsAskedEveryFiveSecondsOfTheHeartRateClock) {
    ctx.startTimer(4, 0);
    // The five seconds run from the clock's own start, so the times are measured from there.
    // Twelve seconds are covered, and the start itself brings no request.
    const double start = slot(4).tmStart;
    std::vector<long long> asked;
    for (int i = 0; i < 24; ++i) {
        const size_t before = ctx.callsNamed("hkGetHrIfNeeded").size();
        ctx.loop().advance(0.5);
        if (ctx.callsNamed("hkGetHrIfNeeded").size() > before)
            asked.push_back(std::llround(ctx.clock().now() - start));
    }
    EXPECT_EQ(asked, (std::vector<long long>{5, 10}));
}

TEST_F(KVTimerDriverTest, TheBarRefreshesWhileAUserTimerRunsAndItShows) {
    CountingBar bar;
    ctx.topMenu = &bar;
    ctx.startTimer(3, 0);
    ctx.topMenuVisible = true;
    ctx.loop().advance(2);
    // Slot 3 runs with the bar showing and still causes no refresh; it takes slot 1, started next,
    // to do so.
    EXPECT_EQ(bar.refreshed, 0);
    slot(1).seconds = 60;
    ctx.startTimer(1, 0);
    ctx.loop().advance(2);
    // Two seconds at two refreshes a second. Hiding the bar then holds the count at 4 though the
    // timer runs on.
    EXPECT_EQ(bar.refreshed, 4);
    ctx.topMenuVisible = false;
    ctx.loop().advance(2);
    EXPECT_EQ(bar.refreshed, 4);
    // Stopping refreshes it once.
    ctx.stopTimer(1);
    EXPECT_EQ(bar.refreshed, 5);
    // The bar is local to the test while the context belongs to the fixture and outlives it, so
    // the pointer must be cleared first.
    ctx.topMenu = nullptr;
}

TEST_F(KVTimerDriverTest, HeartRateGraphsRedrawOncePerSecondWhileRecording) {
    CountingBar bar;
    ctx.topMenu = &bar;
    ctx.topMenuVisible = true;
    heartRate(130);
    ctx.startTimer(4, 0);
    ctx.loop().advance(3);
    // One redraw per second, half the pace of the refreshes in the test above.
    EXPECT_EQ(bar.graphs, 3);
    ctx.topMenu = nullptr;
}

}  // namespace
