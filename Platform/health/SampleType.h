#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/health/Quantity.h"

namespace health {

// The kinds of sample the store keeps: quantities of the body and of activity, and workouts.
enum class SampleType {
    BodyMass,
    Height,
    BodyMassIndex,
    BodyFatPercentage,
    LeanBodyMass,
    DistanceWalkingRunning,
    DistanceCycling,
    BasalEnergyBurned,
    ActiveEnergyBurned,
    HeartRate,
    Workout,
};

// The type's name in the store's files ("bodyMass", ..., "workout").
std::string sampleTypeName(SampleType type);
std::optional<SampleType> sampleTypeNamed(std::string_view name);
// What a quantity of the type measures; nullopt for workouts.
std::optional<Dimension> sampleTypeDimension(SampleType type);

}  // namespace health
