/*
 * Checks the rules behind the screen with three timers as plain functions: values go in, and
 * flags, sizes, texts and rows come out, with no screen or loop. Timers are made at rest or
 * through timersAllRunning, which fixes the present at 1000 unless told otherwise. The tests
 * follow the screen from outside in, from the height of the bodies to the header, the parts of a
 * body, the length picker, the move above the picker and the heart rate strip.
 */
#include "Classes/timers/TimersAllLogic.h"

#include <gtest/gtest.h>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/foundation/Bundle.h"

namespace {

// A timer of `seconds` a lap started `gone` seconds before `now`.
WsTimerInfo timersAllRunning(int seconds, int repeat, double gone, double now = 1000) {
    WsTimerInfo t;
    t.seconds = seconds;
    t.repeat = repeat;
    // The start is set before the snap, so that the snap finds `gone` seconds elapsed. For 5 gone
    // the start is 995.
    t.startAtTime(now - gone);
    t.snapToTime(now);
    return t;
}

TEST(TimersAllLogic, OpenBodiesShareTheFreeHeightClosedOnesAreOnePoint) {
    WsTimerInfo idle;
    const auto running = timersAllRunning(60, 0, 5);
    EXPECT_EQ(TimersAllLogic::openAtLoad({&idle, &idle, &idle}),
              (TimersAllLogic::Open{true, false, false}));
    // A running timer takes over from the default, so the first body stays closed when only the
    // others run.
    EXPECT_EQ(TimersAllLogic::openAtLoad({&idle, &running, &running}),
              (TimersAllLogic::Open{false, true, true}));

    // 480 points: (460 - 135 - 94) = 231 for one body, 115 each for two.
    const struct {
        TimersAllLogic::Open open;
        TimersAllLogic::Heights heights;
    } cases[] = {{{true, false, false}, {231, 1, 1}},
                 {{false, true, true}, {1, 115, 115}},
                 {{true, true, true}, {77, 77, 77}},
                 {{false, false, false}, {1, 1, 1}}};
    for (const auto& c : cases) {
        // 231 halved is 115.5, cut to 115, and a third is exactly 77. With no body open the free
        // height is shared with none, and each keeps its 1 point.
        EXPECT_EQ(TimersAllLogic::bodyHeights(c.open, 480, 20, 94.5), c.heights);
        // Even rows are headers of 45 points, and three of them make the 135 taken off above. Odd
        // rows are bodies: row 5 takes the height of timer 2.
        for (int row = 0; row < TimersAllLogic::kRows; ++row)
            EXPECT_EQ(TimersAllLogic::rowHeight(row, c.open, c.heights),
                      row % 2 == 0 ? 45 : c.heights[static_cast<size_t>(row / 2)]);
    }
}

TEST(TimersAllLogic, HeaderShowsTimesStopAndStepsOnlyWhileRunning) {
    WsTimerInfo idle;
    idle.seconds = 90;
    const struct {
        WsTimerInfo t;
        bool open;
        bool times, remains, minusPlus;
        double numberHeight;
        const char* arrow;
    } cases[] = {
        {idle, true, false, false, false, 45, "CArDown15Grey.png"},
        {timersAllRunning(90, 0, 5), false, true, true, true, 30, "CArRight15Grey.png"},
        {timersAllRunning(90, 3, 5), true, true, true, false, 30, "CArDown15Grey.png"},
        // A stopwatch has no time left, and a step would make its marker a length of years.
        {timersAllRunning(WsTimerInfo::kCountUp, 0, 5), true, true, false, false, 30,
         "CArDown15Grey.png"},
    };
    // Length, times and stop share one expected flag because they appear together once the timer
    // runs. Whether the body is open changes only the arrow.
    for (const auto& c : cases) {
        const auto h = TimersAllLogic::header(c.t, c.open);
        EXPECT_EQ(h.length, c.times);
        EXPECT_EQ(h.times, c.times);
        EXPECT_EQ(h.remains, c.remains);
        EXPECT_EQ(h.stop, c.times);
        EXPECT_EQ(h.minusPlus, c.minusPlus);
        EXPECT_EQ(h.numberHeight, c.numberHeight);
        EXPECT_EQ(h.arrow, c.arrow);
    }
    EXPECT_EQ(TimersAllLogic::headerLength(timersAllRunning(90, 3, 5)), "1:30×3");
    EXPECT_EQ(TimersAllLogic::headerLength(timersAllRunning(WsTimerInfo::kCountUp, 0, 5)),
              fnd::localized("Stopwatch"));
    // Laps widen both columns by 40 points on the design width.
    const auto one = TimersAllLogic::columns(1, 54, 0);
    EXPECT_EQ(one.x, 54);
    EXPECT_EQ(one.width, 55);
    // The first column ends at 54 + 55 = 109, which leaves 6 points before the second.
    EXPECT_EQ(one.remainsX, 115);
    const auto laps = TimersAllLogic::columns(1.5, 54.7, 3);
    EXPECT_EQ(laps.width, 115);
    EXPECT_EQ(laps.remainsX, 178);
}

TEST(TimersAllLogic, BodyPartsAndTheBigTimeFollowTheState) {
    WsTimerInfo idle;
    idle.seconds = 60;
    auto paused = timersAllRunning(60, 3, 10);
    // The pause begins at the time of the last snap, 1000, so the helper's snap has to come before
    // this call. The next snap puts the timer 4 s into its pause.
    paused.setPausedAtSnapTime(true);
    paused.snapToTime(1004);

    // A closed body shows none of these parts even though its timer runs.
    const auto closed = TimersAllLogic::body(timersAllRunning(60, 0, 5), false, false, 320);
    EXPECT_FALSE(closed.bigTime || closed.pause || closed.gear || closed.volume || closed.start);

    const auto atRest = TimersAllLogic::body(idle, true, false, 375);
    EXPECT_TRUE(atRest.length && atRest.start && atRest.volume);
    EXPECT_FALSE(atRest.bigTime || atRest.pause || atRest.gear || atRest.lap);
    EXPECT_FALSE(atRest.volumeWhite);

    const auto running = TimersAllLogic::body(timersAllRunning(60, 0, 5), true, false, 640);
    EXPECT_TRUE(running.bigTime && running.pause && running.gear);
    EXPECT_FALSE(running.length || running.start || running.volume || running.lap ||
                 running.pauseWord);
    EXPECT_EQ(running.pausePicture, "BPicPause.png");
    // 20 points stay free on either side: 640 - 2 × 20 = 600.
    EXPECT_EQ(running.bigX, 20);
    EXPECT_EQ(running.bigWidth, 600);
    EXPECT_EQ(running.bigAlpha, 1);

    // The gear opens the volume, dims the big time and narrows it.
    const auto settings = TimersAllLogic::body(timersAllRunning(60, 0, 5), true, true, 320);
    EXPECT_TRUE(settings.volume && settings.volumeWhite);
    EXPECT_EQ(settings.bigAlpha, 0.5);
    // Now 40 points stay free on either side: 320 - 2 × 40 = 240.
    EXPECT_EQ(settings.bigX, 40);
    EXPECT_EQ(settings.bigWidth, 240);

    // Three bodies on a small phone: no room for the volume, nor for the gear that opens it.
    const auto shortRest = TimersAllLogic::body(idle, true, false, 320, 77);
    EXPECT_TRUE(shortRest.length && shortRest.start);
    EXPECT_FALSE(shortRest.volume);
    // The settings are asked for, yet at 77 points the height decides and they stay away.
    const auto shortRunning = TimersAllLogic::body(timersAllRunning(60, 0, 5), true, true, 320, 77);
    EXPECT_FALSE(shortRunning.gear || shortRunning.volume);
    EXPECT_TRUE(shortRunning.pause && shortRunning.bigTime);

    const auto p = TimersAllLogic::body(paused, true, false, 320);
    EXPECT_TRUE(p.lap && p.skip && p.pausedLook && p.pauseWord);
    EXPECT_EQ(p.pausePicture, "BPicPlay.png");
}

TEST(TimersAllLogic, LengthPickerStepsSecondsByFive) {
    EXPECT_EQ(TimersAllLogic::kSecondRows, 12);
    // Row 0 in both columns would be no length at all, so the smallest step, 5 s, is given
    // instead.
    EXPECT_EQ(TimersAllLogic::selectedSeconds(0, 0), 5);
    // One minute and row 11 make 60 + 11 × 5 = 115.
    EXPECT_EQ(TimersAllLogic::selectedSeconds(1, 11), 115);
    const TopMenuLogic::Units units{"min", "sec"};
    EXPECT_EQ(TimersAllLogic::lengthRowTitle(1, 11, 60, units), " 55 sec");
    EXPECT_EQ(TimersAllLogic::lengthRowTitle(0, 2, 60, units), " 2 min");

    WsTimerInfo t;
    t.seconds = 97;
    t.repeat = 4;
    // A length between steps opens on the step below it.
    EXPECT_EQ(TimersAllLogic::lengthRows(t), (std::vector<int>{1, 7, 3}));
    TopMenuLogic::applyLength(t, 0, 0, 0, TimersAllLogic::kSecondStep);
    EXPECT_EQ(t.seconds, 5);
    // Lap row 0 is stored as 0 and not as 1, since a single lap is no repeat. From row 1 on the
    // count is the row plus one, so row 2 below gives 3.
    EXPECT_EQ(t.repeat, 0);
    TopMenuLogic::applyLength(t, 2, 3, 2, TimersAllLogic::kSecondStep);
    EXPECT_EQ(t.seconds, 135);
    EXPECT_EQ(t.repeat, 3);
}

TEST(TimersAllLogic, TheViewMovesOnlyWhenTheFieldWouldBeUnderThePicker) {
    const TimersAllLogic::Open open{true, false, true};
    const TimersAllLogic::Heights heights{115, 1, 115};
    // Timer 2's field: 10 + 45 + (45 + 115) + 45 = 260 below the table's top.
    EXPECT_EQ(TimersAllLogic::viewYAbovePicker(2, 10, open, heights, 480), -200);
    // No value means that the view stays where it is: timer 0's field is high enough, and the
    // 1024-point screen below has room for timer 2's.
    EXPECT_EQ(TimersAllLogic::viewYAbovePicker(0, 10, open, heights, 480), std::nullopt);
    EXPECT_EQ(TimersAllLogic::viewYAbovePicker(2, 10, open, heights, 1024), std::nullopt);
}

TEST(TimersAllLogic, HeartRateStripByMonitorState) {
    using S = TimersAllLogic::HrState;
    using R = bt::ManagerState;
    const std::string base = fnd::localized("hrNotMonitored");
    const struct {
        bool active;
        int support;
        R radio;
        int monitor;
        S state;
        std::string picture, line2;
        double infoHeight;
        bool connect;
    } cases[] = {
        {true, 0, R::PoweredOn, KVHRMonitor::Connected, S::Active, "HrPink.png", "", 44, false},
        {false, 0, R::PoweredOn, KVHRMonitor::Ready, S::Ready, "HrWhite.png", "", 20, true},
        {false, 1, R::Unsupported, KVHRMonitor::Unsupported, S::Unsupported, "HrWhite.png",
         fnd::localized("hrNotSupported"), 44, false},
        {false, 0, R::PoweredOff, KVHRMonitor::Unknown, S::PoweredOff, "HrWhite.png",
         fnd::localized("hrPoweredOff"), 44, false},
        {false, 0, R::Unauthorized, KVHRMonitor::Unknown, S::Unauthorized, "HrWhite.png",
         fnd::localized("hrUnauthorized"), 44, false},
        {false, 0, R::Resetting, KVHRMonitor::Unknown, S::Other, "HrWhite.png", "", 44, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Live values decide first, then missing support, then the state of the radio. A state
        // with no case of its own, such as Resetting, ends as Other.
        EXPECT_EQ(TimersAllLogic::hrStateOf(c.active, c.support, c.radio, c.monitor), c.state);
        const auto s = TimersAllLogic::hrStrip(c.state);
        EXPECT_EQ(s.picture, c.picture);
        EXPECT_EQ(s.active, c.active);
        EXPECT_EQ(s.line1, c.active ? "" : base);
        EXPECT_EQ(s.line2, c.line2);
        // Only the missing support is written in grey; the reasons a user can change, such as a
        // radio switched off, are not.
        EXPECT_EQ(s.secondGrey, c.state == S::Unsupported);
        EXPECT_EQ(s.connect, c.connect);
        // The active strip has no text, so the 44 in its row is not compared.
        if (!c.active) EXPECT_EQ(s.infoHeight, c.infoHeight);
    }
    EXPECT_EQ(TimersAllLogic::hrStrip(S::Active).pictureWidth, 20);
}

}  // namespace
