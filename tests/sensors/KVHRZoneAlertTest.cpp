/*
 * Feeds made-up heart rates and times to the zone alert and checks which beep, sound file and text
 * flag come back. One test varies the distance from the zone and the zone itself, the other steps
 * the time to measure the pauses. Time is an argument, so nothing really waits.
 */
#include <gtest/gtest.h>

#include "Classes/sensors/KVHRZoneAlert.h"

namespace {

constexpr double kT = 1000;

TEST(KVHRZoneAlert, RatesOutsideTheZoneByMoreThanABeatBeep) {
    // Zone 3 runs from 140 to 156: 157 is one beat out and stays silent, 158 is two out and gives
    // beep 5, 138 gives beep 4.
    const KVHRZoneAlert::Zone zone{3, 140, 156, 1.0};
    struct Case {
        int rate;
        int beep;  // 0: nothing
    } cases[] = {{158, 5}, {157, 0}, {155, 0}, {141, 0}, {139, 0}, {138, 4}, {0, 4}};
    for (const auto& c : cases) {
        KVHRZoneAlert alert;
        const auto n = alert.check(zone, c.rate, kT);
        EXPECT_EQ(n ? n->beep : 0, c.beep) << c.rate;
        if (n) {
            EXPECT_EQ(n->soundFile, "tm0_" + std::to_string(c.beep) + "_3.caf");
        }
    }
    // One alert serves all these checks at the same time, so the last one also shows that a
    // refused check does not start the two-second pause.
    KVHRZoneAlert alert;
    EXPECT_FALSE(alert.check({-1, 140, 156, 1.0}, 180, kT)) << "no zone";
    EXPECT_FALSE(alert.check({0, 150, 150, 1.0}, 180, kT)) << "equal bounds";
    EXPECT_FALSE(alert.check({0, 0, 150, 1.0}, 180, kT)) << "a bound below 1";
    EXPECT_FALSE(alert.check(zone, std::nullopt, kT)) << "no sample graphed";
    EXPECT_TRUE(alert.check({0, 156, 140, 1.0}, 180, kT)) << "bounds either way round";
}

TEST(KVHRZoneAlert, SoundEveryTwoSecondsTextOnceAMinuteOrEvery30SecondsWhenSilent) {
    struct Case {
        double volume;
        double textEvery;
        const char* sound;
    } cases[] = {{0.5, 60, "tm0_5_1.caf"}, {0.0, 30, ""}};
    for (const auto& c : cases) {
        KVHRZoneAlert alert;
        const KVHRZoneAlert::Zone zone{0, 140, 156, c.volume};
        std::vector<double> beeps, texts;
        for (double t = kT; t < kT + 130; t += 0.5) {
            if (auto n = alert.check(zone, 170, t)) {
                beeps.push_back(t - kT);
                if (n->withText) texts.push_back(t - kT);
                EXPECT_EQ(n->soundFile, c.sound);
            }
        }
        ASSERT_GE(beeps.size(), 2u);
        EXPECT_EQ(beeps[1] - beeps[0], 2.5);  // more than 2 s apart
        ASSERT_GE(texts.size(), 2u);
        EXPECT_GE(texts[1] - texts[0], c.textEvery);
        // A text rides on a beep, so its gap may overrun the minimum by less than one beep
        // interval of 2.5 seconds.
        EXPECT_LT(texts[1] - texts[0], c.textEvery + 2.5);
    }
}

}  // namespace
