#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/StatsDbl.h"

class ELDay;
class ExLogSession;
class WMove;

// Live heart rate and GPS in the session being logged, without views: which samples the log
// takes, the automatic heart rate and distance they turn on, and the units and kind of its map.
class ExLogLive {
  public:
    ExLogLive(const KVScreenContext& context, ExLogSession& session)
        : ctx_(context), session_(session) {}

    // A sample at `now` belongs to the session when it lies within the session's times, else
    // within the move's; autosave takes it anyway.
    static bool admits(const ELDay& day, const WMove* move, double now, bool autosave);

    struct HrTaken {
        bool taken = false;
        // The cardio header's heart rate is automatic and was recomputed.
        bool headerHr = false;
        // The day's minimum, average and maximum, for the summary page of a workout.
        std::optional<StatsDbl> dayStats;
    };
    // A new heart-rate value: the recorded samples of the session not yet in the day are added.
    HrTaken takeHr(double now);
    // New GPS points: true when the cardio header's distance is automatic and was recomputed.
    bool takeGps(double now);

    // 0 imperial, 1 metric: the shown cardio move's distance unit, else the first performed
    // cardio move's, else the weight unit of a move that logs weight, else the person's default.
    int32_t mapUnits();

    struct Map {
        enum class Kind { None, Stored, Live } kind = Kind::None;
        std::string title;
        double tmFrom = 0;
        int32_t units = 0;
        // The stored map of this move of the day; -1: the whole day's track.
        int moveInd = -1;
    };
    // The map button: the live map while the distance is automatic and the recording goes into
    // the log's track, else the stored track of the day when it holds one (of the shown cardio
    // move when that has its times).
    Map mapRequest();

  private:
    bool thisDevice() const;
    bool dstAutoNow() const;

    KVScreenContext ctx_;
    ExLogSession& session_;
};
