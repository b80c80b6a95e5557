/*
 * Checks the rules of a timer tick as plain functions, without a running loop: when a lap has
 * ended, which timer the bar shows and with what text, when a zone beep sounds and when the health
 * store is asked. Times are passed in as numbers or snapped into a timer, so every case is fixed
 * by its table row or its few lines of setup.
 */
#include "Classes/timers/KVTimerTick.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/entities/WsTimerInfo.h"

// Pauses are taken off the elapsed time first: 70 - 10.5 = 59.5 leaves a 60 s lap running, 70 -
// 10.1 = 59.9 ends it. Without a pause the limit lies between 59.83 and 59.84. A lap of zero
// seconds has ended at once.
TEST(KVTimerTick, ALapEndsFiveSixthsOfASecondEarly) {
    const struct {
        double elapsed, pause;
        int seconds;
        bool ended;
    } cases[] = {{59.83, 0, 60, false}, {59.84, 0, 60, true}, {60, 0, 60, true},
                 {70, 10.5, 60, false}, {70, 10.1, 60, true}, {0, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(KVTimerTick::lapEnded(c.elapsed, c.pause, c.seconds), c.ended);
    }
}

TEST(KVTimerTick, TheBarShowsTheUserTimerNearestItsEnd) {
    const struct {
        const char* name;
        std::vector<std::pair<int, double>> slots;  // slot, remaining active time
        int best;
    } cases[] = {{"40 s and 25 s left", {{0, 40.2}, {1, 25.2}}, 1},
                 {"a count-up gives way to a later count-down", {{0, -1}, {2, 30.2}}, 2},
                 // Its value -1 is below any remaining time.
                 {"a later count-up takes the bar from a count-down", {{0, 30.2}, {2, -1}}, 2},
                 {"a lone count-up", {{1, -1}}, 1},
                 {"none", {}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVTimerTick::Best best;
        // Slots are offered in rising order and the order matters: between a count-up and a
        // count-down the later one wins. With no slot offered, best keeps its initial slot -1.
        for (const auto& [slot, value] : c.slots) KVTimerTick::considerBest(best, slot, value);
        EXPECT_EQ(best.slot, c.best);
    }
    EXPECT_TRUE(KVTimerTick::showsBar({}));
    EXPECT_TRUE(KVTimerTick::showsBar({1, 25.2}));
    EXPECT_FALSE(KVTimerTick::showsBar({1, 24.7}));
    EXPECT_TRUE(KVTimerTick::showsBar({1, -1}));
    // Slots count from 0, the picture names from 1.
    EXPECT_EQ(KVTimerTick::barPicture(1), "BPicTmBold2.png");
}

// The bar's clock reads as a clock whatever its size: a lone "07" would read as a count with a
// leading zero, and an hour as 62 minutes.
TEST(KVTimerTick, BarTextIsTheRemainingOrElapsedActiveTime) {
    const double t0 = 1000;
    WsTimerInfo down;
    down.seconds = 90;
    down.startAtTime(t0);
    down.snapToTime(t0 + 20.4);
    // 90 - 20.4 leaves 69.6 seconds, which rounds to 70.
    EXPECT_EQ(KVTimerTick::barText(down), "1:10");
    down.snapToTime(t0 + 65);
    EXPECT_EQ(KVTimerTick::barText(down), "0:25");
    down.snapToTime(t0 + 89.6);
    // The 0.4 seconds left round to zero, and then there is no text at all.
    EXPECT_EQ(KVTimerTick::barText(down), std::nullopt);
    WsTimerInfo up;
    up.seconds = WsTimerInfo::kCountUp;
    up.startAtTime(t0);
    up.snapToTime(t0 + 7);
    EXPECT_EQ(KVTimerTick::barText(up), "0:07");
    // 3725 s are 1 h, 2 min and 5 s; minutes get two digits once an hour stands before them.
    up.snapToTime(t0 + 3725);
    EXPECT_EQ(KVTimerTick::barText(up), "1:02:05");
}

TEST(KVTimerTick, ZoneBeepsOnEvenSecondsOutsideTheZone) {
    // A beep needs an even second, a level above 0, a zone, two different bounds of at least 1 and
    // a sample two beats outside. The bounds may come in either order: 140 and 120 still give beep
    // 4 for 118. The time 100.2 counts as second 100.
    const struct {
        const char* name;
        double now;
        int level, zone, from, to;
        std::optional<int> newest;
        int beep;
    } cases[] = {{"141: within a beat", 100, 2, 0, 120, 140, 141, 0},
                 {"142 above", 100, 2, 0, 120, 140, 142, 5},
                 {"142 on an odd second", 101, 2, 0, 120, 140, 142, 0},
                 {"118 below", 100.2, 2, 2, 140, 120, 118, 4},
                 {"119", 100, 2, 0, 120, 140, 119, 0},
                 {"no zone", 100, 2, -1, 120, 140, 160, 0},
                 {"equal bounds", 100, 2, 0, 130, 130, 160, 0},
                 {"a bound below 1", 100, 2, 0, 0, 140, 160, 0},
                 {"silent", 100, 0, 0, 120, 140, 160, 0},
                 {"no sample", 100, 2, 0, 120, 140, std::nullopt, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KVTimerTick::zoneBeep(c.now, c.level, c.zone, c.from, c.to, c.newest), c.beep);
    }
}

TEST(KVTimerTick, TheHealthStoreIsAskedEveryFiveSecondsAfterTheStart) {
    const double t = 5000;
    std::vector<double> asked;
    // Half-second steps are exact in a double, so the differences can be compared with 5 and 10
    // directly. The start itself, difference 0, must not ask.
    for (double now = t; now <= t + 11; now += 0.5)
        if (KVTimerTick::asksHealthStore(now, t)) asked.push_back(now - t);
    EXPECT_EQ(asked, (std::vector<double>{5, 10}));
}
