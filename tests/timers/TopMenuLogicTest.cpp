/*
 * Checks the rules behind the timer bar without any screen: texts, colour phase, visible controls,
 * column positions and picker rows, each worked out from a timer record. Time enters only through
 * snapToTime(), and the texts, the phase and the lap skip all work from the last snap, so a test
 * snaps first and asks afterwards. A length given by picker rows is written to the record and read
 * back as rows, which must agree.
 */
#include "Classes/timers/TopMenuLogic.h"

#include <gtest/gtest.h>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

// The value itself does not matter as long as it is not 0, since a start time of 0 marks a stopped
// timer.
constexpr double kT0 = 800000000;

std::string ms(double s) {
    return WsUtils::strMSOfSeconds(s, true, 0, false);
}
std::string hms(double s) {
    return WsUtils::strHMSOfSeconds(s, false, false, false);
}

// A running timer of `seconds` x `repeat`, snapped `in` seconds into lap `lap`.
WsTimerInfo runningTimer(int seconds, int repeat, int lap, double in) {
    WsTimerInfo t;
    t.seconds = seconds;
    t.repeat = repeat;
    t.startAtTime(kT0);
    // Each earlier lap runs its full length: the timer is snapped at the lap's end and then moved
    // on. For 60 s laps, lap 2 and 20 s, it is snapped at 60 s and finally at 80 s after the
    // start.
    for (int l = 1; l < lap; ++l) {
        t.snapToTime(kT0 + l * seconds);
        t.goNextLap();
    }
    t.snapToTime(kT0 + (lap - 1) * seconds + in);
    return t;
}

TEST(TopMenuLogic, LapTimerTextsCarryTheTotalsOverAllLaps) {
    // One full lap and 20 s make 80 s run out of 3 × 60 = 180, so 100 s remain in total and 40 s
    // in this lap.
    const auto t = runningTimer(60, 3, 2, 20);
    ASSERT_EQ(t.snapLap(), 2);
    const TopMenuLogic::Units units{"min", "sec"};
    const auto texts = TopMenuLogic::texts(t, units);
    EXPECT_EQ(texts.elapsed, ms(20));
    EXPECT_EQ(texts.elapsedTotal, hms(80));
    EXPECT_EQ(texts.remains, ms(40));
    EXPECT_EQ(texts.remainsTotal, hms(100));
    EXPECT_EQ(texts.time, "1 min 0 sec × 3");
    EXPECT_EQ(texts.timeTotal, hms(180));
    EXPECT_EQ(texts.lap, "2");
    // The segment shows the time the timer is set to show.
    EXPECT_EQ(TopMenuLogic::segmentTitle(t, 0, "1 (x)"), "◷ " + ms(40));
}

// 10 s x 2: the totals count what ran, a skipped lap as far as it ran, and read as times.
TEST(TopMenuLogic, LapTotalsCountWhatRanAfterASkip) {
    const TopMenuLogic::Units units{"min", "sec"};
    // A skip drops the rest of the lap from both totals. Skipping a 10 s lap at 3 s leaves 3 s run
    // and one lap of 10 to go; 2 s later that is 5 and 8.
    const struct {
        int seconds;
        double skipAfter, in;
        const char *elapsedTotal, *remainsTotal;
    } cases[] = {{10, 3, 0, "0:00:03", "0:00:10"},
                 {10, 3, 2, "0:00:05", "0:00:08"},
                 {50, 49, 10, "0:00:59", "0:00:40"},
                 {50, 50, 10, "0:01:00", "0:00:40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsedTotal);
        WsTimerInfo t;
        t.seconds = c.seconds;
        t.repeat = 2;
        t.startAtTime(kT0);
        t.snapToTime(kT0 + c.skipAfter);
        // The skip takes effect at the last snapped time, so the snap before it decides how much
        // of the first lap counts.
        t.skipToNextLapAtSnapTime();
        t.snapToTime(kT0 + c.skipAfter + c.in);
        const auto texts = TopMenuLogic::texts(t, units);
        EXPECT_EQ(texts.elapsedTotal, c.elapsedTotal);
        EXPECT_EQ(texts.remainsTotal, c.remainsTotal);
    }
}

TEST(TopMenuLogic, RemainingTimeTurnsYellowAtTwentyAndRedBelowElevenAndHoldsWhilePaused) {
    // With a lap of 60 s, the cases have 21, 20, 11 and 10 s left: 20 and 11 are the two ends of
    // the middle phase.
    const struct {
        double in;
        bool pausedAfter;
        TopMenuLogic::Phase phase;
    } cases[] = {{39, false, TopMenuLogic::Phase::Start},
                 {40, false, TopMenuLogic::Phase::Mid},
                 {49, false, TopMenuLogic::Phase::Mid},
                 {50, false, TopMenuLogic::Phase::End},
                 // Paused with 15 s left, 30 s later: the pause counts as time left.
                 {45, true, TopMenuLogic::Phase::Mid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        auto t = runningTimer(60, 0, 1, c.in);
        if (c.pausedAfter) {
            t.setPausedAtSnapTime(true);
            t.snapToTime(kT0 + c.in + 30);
        }
        EXPECT_EQ(TopMenuLogic::phase(t), c.phase);
    }
}

TEST(TopMenuLogic, ControlsShowByStateLapsAndStopwatch) {
    WsTimerInfo stopped;
    stopped.seconds = 60;
    const auto s = TopMenuLogic::visibility(stopped);
    EXPECT_TRUE(s.start && s.length);
    EXPECT_FALSE(s.stop || s.elapsed || s.pause);

    const auto lapped = TopMenuLogic::visibility(runningTimer(60, 3, 1, 5));
    // With several laps, skip is shown and minus and plus are hidden.
    EXPECT_TRUE(lapped.stop && lapped.lap && lapped.skip && lapped.remains && lapped.pause);
    EXPECT_FALSE(lapped.minusPlus || lapped.start || lapped.length);

    // A stopwatch has no end, so there is no remaining time to show and no length to shorten or
    // extend.
    const auto watch = TopMenuLogic::visibility(runningTimer(WsTimerInfo::kCountUp, 0, 1, 5));
    EXPECT_TRUE(watch.elapsed && watch.stop);
    EXPECT_FALSE(watch.remains || watch.minusPlus || watch.lap);

    // Several laps move the times right to leave room for the lap marker.
    const auto one = TopMenuLogic::columns(1, 30, 95, 0);
    EXPECT_EQ(one.remainsX, 131);
    const auto three = TopMenuLogic::columns(375.0 / 320, 30, 95, 3);
    EXPECT_EQ(three.x, 53);
    EXPECT_EQ(three.width, 130);
    EXPECT_EQ(three.remainsX, 190);
}

TEST(TopMenuLogic, LengthFieldAndPickerRows) {
    const TopMenuLogic::Units units{"m.", "s."};
    WsTimerInfo watch;
    watch.seconds = WsTimerInfo::kCountUp;
    // A stopwatch has no length to show, whatever its marker would read as.
    EXPECT_EQ(TopMenuLogic::lengthText(watch, units), fnd::localized("Stopwatch"));
    // The stopwatch's length lies beyond the rows; the picker opens within them.
    const auto rows = TopMenuLogic::lengthRows(watch);
    EXPECT_EQ(rows[0], TopMenuLogic::kMinuteRows - 1);
    EXPECT_EQ(rows[1], TopMenuLogic::kSecondRows - 1);

    // Rows 0 and 0 count as the shortest length, 1 s, which also keeps the division of a day's
    // 86400 s from dividing by zero. Ten minutes gives 86400 / 600 = 144.
    EXPECT_EQ(TopMenuLogic::lapRows(TopMenuLogic::selectedSeconds(0, 0)), 86400);
    EXPECT_EQ(TopMenuLogic::lapRows(TopMenuLogic::selectedSeconds(10, 0)), 144);

    WsTimerInfo t;
    // Lap row 2 means three laps, while row 0 is stored as repeat 0. Reading the rows back splits
    // 90 s into 1 minute and 30 s again.
    TopMenuLogic::applyLength(t, 1, 30, 2);
    EXPECT_EQ(t.seconds, 90);
    EXPECT_EQ(t.repeat, 3);
    EXPECT_EQ(TopMenuLogic::lengthText(t, units), "1 m. 30 s. × 3");
    EXPECT_EQ(TopMenuLogic::lengthRows(t), (std::vector<int>{1, 30, 2}));
    // Row 1 of the lap column means two laps, and its title adds their total of 2 × 90 = 180 s.
    EXPECT_EQ(TopMenuLogic::lengthRowTitle(2, 1, 90, units), "× 2 " + hms(180));
    TopMenuLogic::applyLength(t, 1, 30, 0);
    EXPECT_EQ(t.repeat, 0);
}

}  // namespace
