#pragma once

#include <memory>

#include "Platform/health/Quantity.h"
#include "Platform/health/Sample.h"

namespace health {

// A measured amount of one quantity type over a time span.
class QuantitySample final : public Sample {
  public:
    QuantitySample(SampleType type, Quantity quantity, fnd::AbsTime start, fnd::AbsTime end)
        : Sample(type, start, end), quantity(quantity) {}

    Quantity quantity;

    std::shared_ptr<Sample> clone() const override {
        return std::make_shared<QuantitySample>(*this);
    }
};

}  // namespace health
