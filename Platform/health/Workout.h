#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/health/Quantity.h"
#include "Platform/health/Sample.h"

namespace health {

// A workout: its activity (the platform's raw activity-type number), its span and totals, and
// the samples added to it.
class Workout final : public Sample {
  public:
    Workout(int activityType, fnd::AbsTime start, fnd::AbsTime end, double duration,
            std::optional<Quantity> totalEnergyBurned, std::optional<Quantity> totalDistance)
        : Sample(SampleType::Workout, start, end),
          activityType(activityType),
          duration(duration),
          totalEnergyBurned(totalEnergyBurned),
          totalDistance(totalDistance) {}

    int activityType;
    double duration;  // seconds
    std::optional<Quantity> totalEnergyBurned;
    std::optional<Quantity> totalDistance;
    std::vector<std::string> sampleUuids;

    std::shared_ptr<Sample> clone() const override { return std::make_shared<Workout>(*this); }
};

}  // namespace health
