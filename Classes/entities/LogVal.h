#pragma once

#include <cstdint>

// The bits of the logged-value mask: which values an exercise logs (`logvals`), which a move
// actually holds (`actLogVals`), and the value columns of the log screen.
struct LogVal {
    enum : std::int32_t {
        Weight = 1,
        Reps = 2,
        Rest = 4,
        RestTimer = 8,
        Distance = 16,
        Time = 32,
        ExTimer = 64,
        Calories = 128,
        HrAvg = 256,
        HrMax = 512,
        Angle = 1024,
        // The weight counted as body weight less the weight.
        BodyLess = 2048,
        // The weight plus a share of body weight.
        BodyPlus = 4096,
        // Either way of counting body weight.
        Body = BodyLess | BodyPlus,
        // Any of the three ways of logging a weight.
        AnyWeight = Weight | Body,
        // A cardio move inside a superset: repetitions, rest, distance and time.
        CardioInSuperset = Reps | Rest | Distance | Time,
    };

    // The three ways of logging a weight: at most one of them is logged, and each takes the
    // weight row of the log and the editor.
    static constexpr bool isWeight(std::int32_t bit) { return bit == Weight || isBodyWeight(bit); }
    static constexpr bool isBodyWeight(std::int32_t bit) {
        return bit == BodyLess || bit == BodyPlus;
    }
};
