/*
 * Exercises WsTimerInfo as a value that is moved through time by explicit snaps: a test sets a
 * snap time, then pauses, skips or stops at that moment, and reads back what has elapsed or
 * remains. The text form is checked apart from that, both for a round trip and for damaged input.
 * Tests that use the fixture run on a manual clock starting at 1000, and Recorder notes the
 * callbacks that a timer sends to its responders.
 */
#include "Classes/entities/WsTimerInfo.h"

#include <gtest/gtest.h>

#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/ManualClock.h"

namespace {

// Copies the vars during the stop callback, because the timer has none left once stopAtSnapTime
// returns.
struct Recorder : WsTimerResponderProtocol {
    std::vector<std::string> events;
    std::vector<int32_t> varsAtStop;
    void wstimerDidSnap(const WsTimerInfo& t) override {
        events.push_back("snap " + std::to_string(static_cast<int>(t.snapTime())));
    }
    void wstimerDidStop(const WsTimerInfo& t) override {
        events.push_back("stop");
        varsAtStop = t.vars();
    }
};

class WsTimerInfoClock : public testing::Test {
  protected:
    void SetUp() override { fnd::setClock(&clock_); }
    // The clock is a member of the fixture, so the global pointer to it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { fnd::setClock(nullptr); }
    fnd::ManualClock clock_{1000};
};

}  // namespace

TEST(WsTimerInfo, TextFormOfDefaultsAndRoundTrip) {
    WsTimerInfo t;
    t.seconds = 60;
    t.volume = 0.66;
    // The text has twenty comma-separated fields. The thirteenth holds the vars and is empty here,
    // the seventeenth is hrZone with its default of -1, and the last is ms.
    EXPECT_EQ(t.toString(),
              "60,0,0.660000,0,0.000000,0,0,0,0,0.000000,0.000000,0,,0.000000,0.000000,0.000000,"
              "-1,0,0,0");
    WsTimerInfo back;
    back.fromString(t.toString());
    EXPECT_EQ(back.seconds, 60);
    EXPECT_EQ(back.volume, 0.66);
    EXPECT_EQ(back.hrZone, -1);
    // An empty vars field reads back as a single zero, not as an empty list.
    EXPECT_EQ(back.vars(), std::vector<int32_t>{0});

    t.tmPause = 12.5;
    t.setVar(7, 2);
    t.ms = 1;
    t.vibrate = true;
    back.fromString(t.toString());
    EXPECT_EQ(back.tmPause, 12.5);
    EXPECT_EQ(back.vars(), (std::vector<int32_t>{0, 0, 7}));
    EXPECT_EQ(back.ms, 1);
    EXPECT_TRUE(back.vibrate);
}

TEST(WsTimerInfo, ShortLongOrJunkTextReadsAsDefaults) {
    // Seconds are the first field, tmStart the fifth and lap the sixth. A text that ends before
    // the sixth field leaves lap at 4, while unreadable seconds become 0. Leading blanks and
    // trailing letters are tolerated, so " 45x" gives 45.
    struct Case {
        const char* text;
        int32_t seconds;
        int32_t lap;
        double tmStart;
    } cases[] = {
        {"90", 90, 4, 0},
        {"", 0, 4, 0},
        {"junk,,,,", 0, 4, 0},
        {" 45x,3,abc,1,-,9", 45, 9, 0},
        {"1,2,3,4,5,6,7,8,9,10,11,12,1~x~3,14,15,16,17,18,19,20,21,22", 1, 6, 5},
    };
    for (const auto& c : cases) {
        WsTimerInfo t;
        t.lap = 4;
        t.startAtTime(0);
        t.lap = 4;
        t.setVar(5, 0);
        t.hrZone = 3;
        t.fromString(c.text);
        EXPECT_EQ(t.seconds, c.seconds) << c.text;
        EXPECT_EQ(t.lap, c.lap) << c.text;
        EXPECT_EQ(t.tmStart, c.tmStart) << c.text;
    }
    // The vars are split at "~", with an unreadable part read as 0, and the two fields beyond the
    // twentieth are ignored.
    WsTimerInfo full;
    full.fromString("1,2,3,4,5,6,7,8,9,10,11,12,1~x~3,14,15,16,17,18,19,20,21,22");
    EXPECT_EQ(full.vars(), (std::vector<int32_t>{1, 0, 3}));
    EXPECT_EQ(full.ms, 20);
    EXPECT_EQ(full.hrTo, 19);
    WsTimerInfo shortText;
    shortText.hrZone = 3;
    shortText.fromString("90");
    // A missing hrZone goes back to -1, unlike a missing lap, which keeps its value.
    EXPECT_EQ(shortText.hrZone, -1);
    EXPECT_TRUE(shortText.vars().empty());
}

TEST_F(WsTimerInfoClock, PausesFoldIntoOneInterval) {
    WsTimerInfo t;
    t.seconds = 60;
    t.startAtTime(1000);
    t.snapToTime(1010);
    t.setPausedAtSnapTime(true);
    EXPECT_TRUE(t.isPaused());
    t.setPausedAtSnapTime(true);
    // Pausing twice keeps the first pause time.
    EXPECT_EQ(t.tmPause, 1010);
    t.snapToTime(1015);
    t.setPausedAtSnapTime(false);
    EXPECT_FALSE(t.isPaused());
    EXPECT_EQ(t.currentPause(), 5);
    t.snapToTime(1020);
    t.setPausedAtSnapTime(true);
    // The finished pause of 5 is folded in by moving the new pause's start back: 1020 - 5 = 1015.
    // At 1022 one subtraction then gives both pauses together, 1022 - 1015 = 7.
    EXPECT_EQ(t.tmPause, 1015);
    clock_.set(1022);
    EXPECT_EQ(t.currentPause(), 7);
    t.snapToTime(1022);
    EXPECT_EQ(t.snapPause(), 7);
    EXPECT_EQ(t.snapElapsed(), 22);
    EXPECT_EQ(t.snapRemains(), 38);
}

TEST_F(WsTimerInfoClock, LapEndsAndSkips) {
    WsTimerInfo t;
    t.seconds = 60;
    t.startAtTime(1000);
    t.snapToTime(1010);
    t.setPausedAtSnapTime(true);
    t.snapToTime(1015);
    t.setPausedAtSnapTime(false);
    Recorder r;
    t.addResponder(&r);
    // The lap ends at 1000 + 60 + 5 = 1065, its start plus its length plus the pause, whatever the
    // last snap was. The pause counts as -5 skipped and is then cleared.
    t.goNextLap();
    EXPECT_EQ(r.events, std::vector<std::string>{"snap 1065"});
    EXPECT_EQ(t.tmStart, 1065);
    EXPECT_EQ(t.lap, 2);
    EXPECT_EQ(t.prevSkipped(), -5);
    EXPECT_EQ(t.tmPause, 0);
    EXPECT_EQ(t.prevStarted(), 1000);

    t.snapToTime(1085);
    t.skipToNextLapAtSnapTime();
    // At 1085 the lap has run 20 of its 60 seconds, so the 40 left are added to the earlier -5.
    EXPECT_EQ(t.prevSkipped(), -5 + 40);
    EXPECT_EQ(t.lap, 3);
    EXPECT_EQ(t.tmStart, 1085);
    EXPECT_EQ(r.events.size(), 2u);
}

TEST_F(WsTimerInfoClock, SnapsOfStoppedOrEarlyTimers) {
    WsTimerInfo t;
    t.seconds = 60;
    t.startAtTime(1000);
    t.snapToTime(1030);
    t.stopAtSnapTime();
    t.snapToTime(2000);
    // A stopped timer stays at its stop time, 30 seconds in, however late the snap.
    EXPECT_EQ(t.snapElapsed(), 30);
    EXPECT_EQ(t.snapRemains(), 30);
    t.startAtTime(1000);
    t.snapToTime(900);
    // A snap before the start gives zero, not a negative time.
    EXPECT_EQ(t.snapElapsed(), 0);

    WsTimerInfo up;
    up.seconds = WsTimerInfo::kCountUp;
    up.startAtTime(1000);
    EXPECT_TRUE(up.showElapsed);
    up.snapToTime(1500);
    // A timer that counts up has no end, and -1 stands for that.
    EXPECT_EQ(up.snapRemains(), -1);
}

TEST(WsTimerInfo, RespondersVarsAndCopies) {
    WsTimerInfo t;
    Recorder a, b;
    t.addResponder(&a);
    t.addResponder(&a);
    t.addResponder(&b);
    EXPECT_EQ(t.responders().size(), 2u);
    // The value comes first and the index second; the list grows with zeros up to the index.
    t.setVar(7, 2);
    EXPECT_EQ(t.vars(), (std::vector<int32_t>{0, 0, 7}));
    EXPECT_EQ(t.getVarAtInd(5), 0);
    EXPECT_EQ(t.getVarAtInd(-1), 0);
    t.setVar(9, 0);
    EXPECT_EQ(t.getVarAtInd(0), 9);

    auto c = t.copy();
    EXPECT_EQ(c->responders()[0], t.responders()[0]);
    EXPECT_EQ(c->vars(), t.vars());

    // Responders are told before the vars are cleared, so they can still read them in the
    // callback.
    t.stopAtSnapTime();
    EXPECT_EQ(a.varsAtStop, (std::vector<int32_t>{9, 0, 7}));
    EXPECT_TRUE(t.vars().empty());
    t.removeResponder(&a);
    t.removeResponder(nullptr);
    ASSERT_EQ(t.responders().size(), 1u);
    EXPECT_EQ(t.responders()[0]->link, &b);
}
