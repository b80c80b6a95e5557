/*
 * Checks the logic behind a single timer's screen without building that screen. The format tests
 * call static functions and compare their texts with those of WsUtils or with literals. The
 * fixture tests build a TimerLogic on one timer slot of the test context, call its commands and
 * then read back both the returned Next and the slot, because a command reports what the screen
 * should do and also changes the stored timer.
 */
#include "Classes/timers/TimerLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WsTimerResponderProtocol.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/timers/KVTimeFontMetric.h"
#include "Platform/foundation/Bundle.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(TimerLogicFormats, SevenSampleTimesWithAndWithoutTenths) {
    // A format number fixes the layout of the text. Up to 2644.4 s the odd number has tenths and
    // the even one has not; 86640 s, which is 24 h 4 min, gives 8 both ways.
    const struct {
        double t;
        int tenths, whole;
        std::string tenthsText, wholeText;
    } cases[] = {
        {4.4, 1, 2, WsUtils::strMSOfSeconds(4.4, true, 1, false),
         WsUtils::strMSOfSeconds(4.4, true, 0, false)},
        {244.4, 3, 4, WsUtils::strMSOfSeconds(244.4, false, 1, false),
         WsUtils::strMSOfSeconds(244.4, false, 0, false)},
        {2644.4, 5, 6, WsUtils::strMSOfSeconds(2644.4, false, 1, false),
         WsUtils::strMSOfSeconds(2644.4, false, 0, false)},
        {86640, 8, 8, WsUtils::strHMSOfSeconds(86640, false, false, false),
         WsUtils::strHMSOfSeconds(86640, false, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(TimerLogic::timelenForTm(c.t, true), c.tenths);
        EXPECT_EQ(TimerLogic::timelenForTm(c.t, false), c.whole);
        EXPECT_EQ(TimerLogic::timeToStr(c.t, c.tenths), c.tenthsText);
        EXPECT_EQ(TimerLogic::timeToStr(c.t, c.whole), c.wholeText);
    }
    EXPECT_EQ(TimerLogic::timeToStr(75, TimerLogic::timelenForTm(75, false)), "1:15");
    EXPECT_EQ(TimerLogic::timeToStr(59, TimerLogic::timelenForTm(59, false)), "59");
    // One metric per format, measured once.
    const auto metrics = KVTimeFontMetric::measureAll({270, 135});
    // The seven metrics skip format 7, so the position is not always the format less one: index 6
    // holds format 8.
    ASSERT_EQ(metrics.size(), 7u);
    EXPECT_EQ(metrics[0].timeLen, 1);
    EXPECT_EQ(metrics[6].timeLen, 8);
    for (const auto& m : metrics) EXPECT_LE(m.maxWidth, 270);
}

TEST(TimerLogicFormats, TextsUnderAndAboveTheTime) {
    EXPECT_EQ(TimerLogic::totalTimeText(45), "45 " + fnd::localized("sec"));
    EXPECT_EQ(TimerLogic::totalTimeText(75), "1:15");
    EXPECT_EQ(TimerLogic::totalTimeText(3600), WsUtils::strHMSOfSeconds(3600, false, true, false));
    EXPECT_EQ(TimerLogic::totalTimeText(WsTimerInfo::kCountUp), fnd::localized("Stopwatch"));
    EXPECT_EQ(TimerLogic::pausedText(0.2, false), "0");
    // Without tenths the fraction is dropped, so 12.4 has to read like 12.
    EXPECT_EQ(TimerLogic::pausedText(12.4, false), WsUtils::strMSOfSeconds(12, true, 0, false));
    EXPECT_EQ(TimerLogic::pausedText(12.4, true), WsUtils::strMSOfSeconds(12.4, true, 1, false));
    EXPECT_EQ(TimerLogic::topLabelsLayoutType(false, true), 2);
    EXPECT_EQ(TimerLogic::topLabelsLayoutType(true, true), 3);
    EXPECT_TRUE(TimerLogic::calText(0).empty());
}

// Remembers whether the timer was marked cancelled when it stopped.
class TimerLogicStopWatcher : public WsTimerResponderProtocol {
  public:
    void wstimerDidSnap(const WsTimerInfo&) override {}
    // The flag is read inside the callback because cancel() has cleared it again by the time it
    // returns.
    void wstimerDidStop(const WsTimerInfo& timer) override { canceledAtStop = timer.canceled; }
    bool canceledAtStop = false;
};

class TimerLogicTest : public testing::Test {
  protected:
    TimerLogicTest() {
        for (auto& t : ctx.prefs.timerInfo) {
            t = std::make_shared<KVTimerInfo>();
            t->seconds = 60;
        }
    }
    KVTimerInfo& slot(int i) { return *ctx.prefs.timerInfo[static_cast<size_t>(i)]; }
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

TEST_F(TimerLogicTest, MinusByRemainingTimeAndCircuit) {
    using Next = TimerLogic::Next;
    // Minus takes 15 s off. At 40 of 60 s there are 20 left, so the length becomes 45 and the
    // timer runs on. At 50 only 10 are left: a plain timer stops and keeps its 60, while in a
    // circuit the length becomes 50 and a timer is still running.
    const struct {
        double in;
        bool circuit;
        Next next;
        int seconds;
        bool runs;
    } cases[] = {{40, false, Next::Edited, 45, true},
                 {50, false, Next::Refresh, 60, false},
                 {50, true, Next::Refresh, 50, true}};
    for (const auto& c : cases) {
        // Adding the flag tells the two 50-second cases apart in the trace, as 50 and 51.
        SCOPED_TRACE(c.in + c.circuit);
        // The first case leaves the slot at 45, so the length is set anew each time.
        slot(1).seconds = 60;
        TimerLogic logic(ctx.context(), 1);
        logic.setCircuit(c.circuit);
        ctx.startTimer(1, 0);
        ctx.loop().advance(c.in);
        EXPECT_EQ(logic.minus(), c.next);
        EXPECT_EQ(slot(1).seconds, c.seconds);
        EXPECT_EQ(slot(1).tmStart != 0, c.runs);
        ctx.stopTimer(1);
    }
}

TEST_F(TimerLogicTest, StopCancelPlusAndVolume) {
    using Next = TimerLogic::Next;
    TimerLogic logic(ctx.context(), 0);
    // At rest plus does nothing and the length stays as it was.
    EXPECT_EQ(logic.plus(), Next::None);
    EXPECT_EQ(slot(0).seconds, 60);

    // A stopwatch at rest: its button starts it with tenths, else it closes.
    slot(0).seconds = WsTimerInfo::kCountUp;
    EXPECT_EQ(logic.stop(), Next::Close);
    slot(0).ms = 1;
    EXPECT_EQ(logic.stop(), Next::Started);
    EXPECT_NE(slot(0).tmStart, 0);
    EXPECT_EQ(logic.stop(), Next::Close);

    TimerLogicStopWatcher watcher;
    slot(0).seconds = 60;
    slot(0).addResponder(&watcher);
    ctx.startTimer(0, 0);
    EXPECT_EQ(logic.cancel(), Next::Cancelled);
    EXPECT_TRUE(watcher.canceledAtStop);
    EXPECT_FALSE(slot(0).canceled);
    // The slot outlives this local watcher and was given its address, so it must be taken out
    // before the test returns.
    slot(0).removeResponder(&watcher);

    // A volume set from timer 0 reaches slots 0 to 2, while slot 4 keeps its own level.
    EXPECT_EQ(logic.volume(3), Next::None);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(i).soundLevel(), 3);
    EXPECT_EQ(slot(4).soundLevel(), 0);
}

}  // namespace
