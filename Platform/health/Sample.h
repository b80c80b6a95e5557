#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/Time.h"
#include "Platform/health/SampleType.h"

namespace health {

// One object of the store: a quantity sample or a workout. The store answers copies that carry
// the source that saved them; an object made by the program has no source until it is saved.
class Sample {
  public:
    virtual ~Sample() = default;

    std::string uuid;  // made with the object; the store finds objects by it
    SampleType type = SampleType::BodyMass;
    fnd::AbsTime start = 0;
    fnd::AbsTime end = 0;
    std::string sourceBundleId;
    std::string deviceName;  // empty: no device

    virtual std::shared_ptr<Sample> clone() const = 0;

  protected:
    Sample(SampleType type, fnd::AbsTime start, fnd::AbsTime end);
};

using SamplePtr = std::shared_ptr<const Sample>;

}  // namespace health
