#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/entities/StatsDbl.h"
#include "Platform/foundation/Time.h"

// One heart-rate sample, with the compact text that stores runs of samples one character per
// second: digits for empty seconds ("0" = 10), letters and signs for the change of value.
class HrValue {
  public:
    std::int32_t val = 0;  // beats per minute
    std::int32_t dif = 0;  // change from the previous sample, as the encoder writes it
    fnd::AbsTime tm = 0;

    HrValue() = default;
    HrValue(fnd::AbsTime time, std::int32_t value) : val(value), tm(time) {}

    friend bool operator==(const HrValue&, const HrValue&) = default;

    // Time-weighted statistics of the samples from `from` to `to`, both included: each sample
    // weighs the whole seconds since the previous one (1 for the first and after gaps over
    // 15 s). `count` is the total weight, `avg` the rounded weighted mean, `sum` 0; all zero
    // when nothing was weighed.
    static StatsDbl statsOfVals(const std::vector<HrValue>& vals, fnd::AbsTime from,
                                fnd::AbsTime to);
    // The text of every sample after the first, relative to the first one, in whole seconds;
    // jumps beyond -30..+50 a second are spread over free seconds before the sample or cut.
    // The samples given are not changed. The empty text for fewer than two samples.
    static std::string encodeHrVals(const std::vector<HrValue>& vals);
    // Appends the start sample and the samples of the text. A byte outside the alphabet counts
    // as a sample without change.
    static void decodeHrStr(std::optional<std::string_view> text, fnd::AbsTime startTime,
                            std::int32_t startVal, std::vector<HrValue>& result);
};
