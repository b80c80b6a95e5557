#pragma once

#include <memory>
#include <vector>

class DatedVals;
class MeasurementStore;
class Msr;

// A user file's profile values (measurements dated 1.0) and the unit system they imply.
class MsrProfile {
  public:
    MsrProfile() = delete;

    static constexpr double kProfileDate = 1.0;

    // The stored profile value of the id, or a new unsaved record of value 0 whose units follow
    // the interface language (imperial for English, index 0, else metric). Never null.
    static std::shared_ptr<Msr> defMsr(MeasurementStore& measurements, int idn, int lang);
    // The units of the first profile value found among weight, height, then ids 1 to 17; without
    // any, imperial for English and metric otherwise. 0 imperial, 1 metric.
    static int defMetricOrImperial(MeasurementStore& measurements, int lang);
    // As defMetricOrImperial; before a user file is open (no store), by the language alone.
    static int defUnits(MeasurementStore* measurements, int lang);
    // The body weight in kilograms in force at the date, from the whole weight log (oldest
    // first, kilograms as the second value): the latest entry on or before the date; when there
    // is none, or it reads 0, the first later entry. 0 without entries.
    static double cachedBdyWgtForDt(const std::vector<DatedVals>& bdyWgts, double date);
};
