#pragma once

#include <cstdint>

#include "Classes/entities/LogVal.h"

// One value column of a set row: where it starts and how wide each of its parts is.
class ExValLayoutItem {
  public:
    explicit ExValLayoutItem(int32_t idn) : idn(idn) {}

    int32_t idn;  // the value bit the column shows
    int32_t x = 0;
    int32_t leftCapWidth = 0;  // the sign drawn before the value (× before repetitions)
    int32_t valWidth = 0;
    int32_t gapWitdh = 0;  // between the value and its unit
    int32_t unitWidth = 0;

    int32_t end() const { return x + leftCapWidth + valWidth + gapWitdh + unitWidth; }
    bool isWeight() const { return LogVal::isWeight(idn); }
};
