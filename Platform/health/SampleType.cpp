/*
 * Translates sample types to their stored names and back, and tells which dimension a type's
 * quantities have. The three functions scan one table, in which each enumerator has a row. The
 * names must stay distinct, because the first match wins.
 */
#include "Platform/health/SampleType.h"

#include <array>
#include <utility>

namespace health {
namespace {

struct SampleTypeRow {
    SampleType type;
    const char* name;
    // Empty for a type that has no single quantity.
    std::optional<Dimension> dimension;
};

const std::array<SampleTypeRow, 11> kSampleTypes = {{
    {SampleType::BodyMass, "bodyMass", Dimension::Mass},
    {SampleType::Height, "height", Dimension::Length},
    {SampleType::BodyMassIndex, "bodyMassIndex", Dimension::Count},
    {SampleType::BodyFatPercentage, "bodyFatPercentage", Dimension::Fraction},
    {SampleType::LeanBodyMass, "leanBodyMass", Dimension::Mass},
    {SampleType::DistanceWalkingRunning, "distanceWalkingRunning", Dimension::Length},
    {SampleType::DistanceCycling, "distanceCycling", Dimension::Length},
    {SampleType::BasalEnergyBurned, "basalEnergyBurned", Dimension::Energy},
    {SampleType::ActiveEnergyBurned, "activeEnergyBurned", Dimension::Energy},
    {SampleType::HeartRate, "heartRate", Dimension::Rate},
    {SampleType::Workout, "workout", std::nullopt},
}};

}  // namespace

std::string sampleTypeName(SampleType type) {
    for (const auto& row : kSampleTypes)
        if (row.type == type) return row.name;
    // Reached only by a value outside the enum; the empty name matches no row when looked up
    // again.
    return {};
}

std::optional<SampleType> sampleTypeNamed(std::string_view name) {
    for (const auto& row : kSampleTypes)
        if (name == row.name) return row.type;
    return std::nullopt;
}

std::optional<Dimension> sampleTypeDimension(SampleType type) {
    for (const auto& row : kSampleTypes)
        if (row.type == type) return row.dimension;
    // The same answer as for a workout, so a caller cannot tell the two apart.
    return std::nullopt;
}

}  // namespace health
