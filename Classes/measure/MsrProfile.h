#pragma once

#include <memory>

class KVModel;
class Msr;

// A user file's profile values (measurements dated 1.0) and the unit system they imply.
class MsrProfile {
  public:
    MsrProfile() = delete;

    static constexpr double kProfileDate = 1.0;

    // The stored profile value of the id, or a new unsaved record of value 0 whose units follow
    // the interface language (imperial for English, index 0, else metric). Never null.
    static std::shared_ptr<Msr> defMsr(KVModel& kv, int idn, int lang);
    // The units of the first profile value found among weight, height, then ids 1 to 17; without
    // any, imperial for English and metric otherwise. 0 imperial, 1 metric.
    static int defMetricOrImperial(KVModel& kv, int lang);
};
