#pragma once

#include <cstdint>
#include <string>

class ExLogPosition;
class KVAppData;
class KVTimerServices;

// The workout's header as the log works on it: the title, subtitle, start, end and total being
// typed or timed, the calories of the workout outside its cardio moves, and the workout clock
// (timer slot 3) that times it. It reads and fills the day where the log stands; storing the
// day is the session's.
class ExLogWorkoutHeader {
  public:
    ExLogWorkoutHeader(KVAppData& data, KVTimerServices& timers, const ExLogPosition& pos)
        : data_(data), timers_(timers), pos_(pos) {}

    // The working copy.
    std::string title, subtitle;
    double tmStart = 0, tmEnd = 0;
    int32_t ttlTm = 0;
    // Calories of the workout outside its cardio moves, recomputed with every store.
    double calOther = 0;
    // The day's header differs from what was last written.
    bool dirty = false;

    // Loads the working copy from the day; a day without a start starts now.
    void load();
    // Stores the working copy into the day (marking it dirty where it changed) and reckons the
    // session's calories. While this day's clock runs, the total is the clock's.
    void store();
    // The workout's total from its start and end, across midnight.
    void calcTtlTm();

    // ---- The workout clock
    bool clockRuns() const;
    // The clock runs, tied to this day.
    bool clockRunsForDay() const;
    // The elapsed workout time the clock shows, in seconds (the stored total while stopped).
    double elapsed() const;
    // Starts the clock at the workout's start, tied to this day.
    void startClock();
    // Stops the clock; its time becomes the workout's total.
    void stopClock(double now);
    // Starts the clock, or stops it and this day's exercise timer with it. True when it stopped.
    bool startOrStopClock();
    // The workout time editor's start and end, taken only while the clock is stopped. False
    // when it runs.
    bool takeTimes(double start, double end);
    // A workout that went on a moment ago (the program ended in between, or its log was left)
    // takes its clock up again from its start. True when it did.
    bool restartRecentClock();
    // A workout whose clock ran when the program ended, before any of it was stored, has its
    // start in the clock alone: the clock goes on from there. True when it did.
    bool takeUpClockLeftRunning();
    // The exercise timer that timed a logged move of this day when the program ended goes on
    // from where it was, so that the move's time and distance cover the whole of it.
    void takeUpExTimerLeftRunning();

  private:
    // The start moves onto the log date at its time of day; the end follows the total.
    void moveTimesToLogDate();
    int32_t dayKey() const;

    KVAppData& data_;
    KVTimerServices& timers_;
    const ExLogPosition& pos_;
};
