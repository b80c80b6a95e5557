/*
 * Checks the timetable computed ahead for a timer: the warnings before each lap end and the lap
 * ends themselves, each with its time, beep, sound file and text. Each case sets up a timer around
 * one fixed moment, asks for the timetable as of that moment and compares the entries in order.
 * Pauses, laps already over and the sound level decide what is left in the list.
 */
#include "Classes/timers/KVTimerTimetable.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/WsTimerInfo.h"

namespace {

// Any fixed moment would do, since expected times are given relative to it.
constexpr double kNow = 800000000;

// A warning has a file but no text; a lap end has a text, and a file unless the level is 0.
struct Expected {
    double at;  // seconds after kNow
    int beep;
    std::optional<std::string> file;
    std::optional<std::string> body;
};

// timerBeeps is 0 for no warnings, 1 for short and 2 for long ones. The level is the last number
// of the file name. A beep other than 0 replaces the timer's own sound at the lap end.
struct Case {
    const char* name;
    std::function<void(WsTimerInfo&)> setUp;
    int timerBeeps;
    int level;
    int beep;
    std::vector<Expected> expected;
};

// A timer of `seconds` started now, with sound 3 of group 1.
void started(WsTimerInfo& t, int seconds) {
    t.seconds = seconds;
    // Both count from 0 while file names count from 1, hence "tm1_3_" for these values.
    t.soundGrp = 0;
    t.soundNum = 2;
    t.notifText = "Rest";
    t.startAtTime(kNow);
}

// The end sound at level 2; cases with another level spell out their file.
const char* const kEnd = "tm1_3_2.caf";

}  // namespace

TEST(KVTimerTimetable, LapEndsWarningsFilesAndTexts) {
    // Long warnings come every two seconds from 16 s before the end, beep 1 down to 10 s ahead and
    // beep 2 from 8 s on. For 30 s that gives 14 to 20 and 22 to 28.
    const Case cases[] = {
        {"long warnings, level 2",
         [](WsTimerInfo& t) { started(t, 30); },
         2,
         2,
         0,
         {{14, 1, "tm0_1_2.caf", {}},
          {16, 1, "tm0_1_2.caf", {}},
          {18, 1, "tm0_1_2.caf", {}},
          {20, 1, "tm0_1_2.caf", {}},
          {22, 2, "tm0_2_2.caf", {}},
          {24, 2, "tm0_2_2.caf", {}},
          {26, 2, "tm0_2_2.caf", {}},
          {28, 2, "tm0_2_2.caf", {}},
          {30, 0, kEnd, "Rest"}}},
        {"short warnings, 7 s: none 8 s ahead",
         [](WsTimerInfo& t) { started(t, 7); },
         1,
         2,
         0,
         {{1, 1, "tm0_1_2.caf", {}},
          {3, 2, "tm0_2_2.caf", {}},
          {5, 2, "tm0_2_2.caf", {}},
          {7, 0, kEnd, "Rest"}}},
        {"lap 2 of 3, started 10 s ago",
         [](WsTimerInfo& t) {
             started(t, 60);
             // The start belongs to the current lap: 60 - 10 puts the end of lap 2 at 50 and that
             // of lap 3 at 110. The lap text is added when the timer repeats.
             t.startAtTime(kNow - 10);
             t.repeat = 3;
             t.lap = 2;
         },
         0,
         2,
         0,
         {{50, 0, kEnd, "Rest. lap 2 finished"}, {110, 0, kEnd, "Rest. lap 3 finished"}}},
        {"level 0: no warnings, no file",
         [](WsTimerInfo& t) { started(t, 30); },
         2,
         0,
         0,
         {{30, 0, {}, "Rest"}}},
        {"a beep ends the lap",
         [](WsTimerInfo& t) { started(t, 30); },
         0,
         3,
         3,
         {{30, 3, "tm0_3_3.caf", "Rest"}}},
        {"a closed pause moves the end",
         [](WsTimerInfo& t) {
             started(t, 30);
             // A pause opens and closes at the time snapped last, so each snap comes first. From 1
             // to 6 makes five seconds, moving the end from 30 to 35.
             t.snapToTime(kNow + 1);
             t.setPausedAtSnapTime(true);
             t.snapToTime(kNow + 6);
             t.setPausedAtSnapTime(false);
         },
         0,
         1,
         0,
         {{35, 0, "tm1_3_1.caf", "Rest"}}},
        {"paused: nothing",
         [](WsTimerInfo& t) {
             started(t, 30);
             t.snapToTime(kNow);
             t.setPausedAtSnapTime(true);
         },
         2,
         2,
         0,
         {}},
        {"ended laps: nothing",
         [](WsTimerInfo& t) {
             started(t, 30);
             // The lap's end falls exactly on the present moment, which already counts as over.
             t.startAtTime(kNow - 30);
         },
         2,
         2,
         0,
         {}},
        // Lap 2's warnings begin once lap 1 has ended: none sounds during lap 1.
        {"a lap's warnings start after the lap before ended",
         [](WsTimerInfo& t) {
             // A warning 10 s ahead would fall on the very start of a 10 s lap and is left out, so
             // each lap begins with the one 8 s ahead, at 2 and at 12.
             started(t, 10);
             t.repeat = 2;
         },
         2,
         1,
         0,
         {{2, 2, "tm0_2_1.caf", {}},
          {4, 2, "tm0_2_1.caf", {}},
          {6, 2, "tm0_2_1.caf", {}},
          {8, 2, "tm0_2_1.caf", {}},
          {10, 0, "tm1_3_1.caf", "Rest. lap 1 finished"},
          {12, 2, "tm0_2_1.caf", {}},
          {14, 2, "tm0_2_1.caf", {}},
          {16, 2, "tm0_2_1.caf", {}},
          {18, 2, "tm0_2_1.caf", {}},
          {20, 0, "tm1_3_1.caf", "Rest. lap 2 finished"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WsTimerInfo t;
        c.setUp(t);
        const auto got =
            KVTimerTimetable::forTimer(t, kNow, c.timerBeeps, c.level, c.beep, "lap %d finished");
        // Must stop the test on a mismatch, as the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(got[i].time - kNow, c.expected[i].at);
            EXPECT_EQ(got[i].beep, c.expected[i].beep);
            EXPECT_EQ(got[i].soundFile, c.expected[i].file);
            EXPECT_EQ(got[i].body, c.expected[i].body);
        }
    }
}
