#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVPrefsStruct.h"

class KVEx;
class KVTimerInfo;
class KVTimerServices;
class TimerCircuitLogic;
namespace gfx {
class Image;
}

// A circuit's run as timer steps: an optional ready-go count-down, then for every included set
// its exercise and, when it has one, its rest. A step runs in the slot of its kind (exercise 0,
// count-down and rest between exercises 1, rest between circuits 2); while it runs, the slot
// holds a copy of it with the step's index in `taskId`. The steps are timed one after another
// from the first one's start, each lasting its length plus its pauses; a step shorter than 1 s
// is skipped.
class TimerCircuitPlan {
  public:
    using Steps = std::vector<std::shared_ptr<KVTimerInfo>>;
    using Slots = KVTimerSlots;
    using ImageForEx = std::function<std::shared_ptr<gfx::Image>(const KVEx&)>;

    // The steps of the included sets of `logic`, after a count-down of `countdown` seconds
    // (0: none).
    void build(const TimerCircuitLogic& logic, int countdown, const ImageForEx& imageForEx,
               const std::shared_ptr<gfx::Image>& restImage);
    const Steps& steps() const { return steps_; }
    // Whether any step lasts 1 s or more.
    bool runnable() const;

    // Starts the first step of 1 s or more at `start` in its slot; answers the slot (-1: none).
    int start(KVTimerServices& timers, Slots& slots, double start);
    // Times every step from the first one's start; when any step's end, volume or pause
    // changed since the last queueing, the pending notifications are replaced by those of the
    // steps still to end.
    void createNotifs(KVTimerServices& timers, const Slots& slots, double now);
    // The step to run now, null when none is left or the current one is paused; `index` gets
    // its place.
    KVTimerInfo* currentTimer(double now, int* index = nullptr);
    // The slot running a step ended it or changed it: the step takes its length, volume,
    // vibration and pause.
    void record(const KVTimerInfo& slot);
    // The slot takes the step numbered `index` to run it.
    static void load(KVTimerInfo& slot, const KVTimerInfo& step, int index);

    // "Rest 1 min 15 sec": the rest of a step in its text.
    static std::string restText(int rest);

  private:
    // What a step's notifications were queued for.
    struct Queued {
        double end = 0, volume = 0;
        bool paused = false;
        bool operator==(const Queued&) const = default;
    };

    Steps steps_;
    std::vector<Queued> queued_;
};
