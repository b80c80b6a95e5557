#pragma once

#include <cstdint>

// The goal in force at a date: 0 short-term, 1 long-term, with its value and date.
struct MsrCurrentGoalStruct {
    int32_t goalType = 0;
    double val = 0;
    double dt = 0;
};
