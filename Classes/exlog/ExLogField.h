#pragma once

#include <cstdint>

// The value fields of a set row, each named by the logged-value bit it shows. A move logs its
// weight in one of three fields: the weight itself, or the weight taken off or added to the body
// weight (assisted and weighted moves).
namespace ExLogField {

enum Id : int32_t {
    kWeight = 1,
    kReps = 2,
    kRest = 4,
    kDistance = 16,
    kTime = 32,
    kCalories = 128,
    kHrAvg = 256,
    kHrMax = 512,
    kAngle = 1024,
    kWeightOffBody = 2048,
    kWeightOnBody = 4096,
};

constexpr bool isWeight(int32_t idn) {
    return idn == kWeight || idn == kWeightOffBody || idn == kWeightOnBody;
}

}  // namespace ExLogField
