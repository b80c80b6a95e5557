#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Classes/context/KVScreenContext.h"
#include "Classes/sensors/KVHRZonePicker.h"

// The rules of the heart-rate graph screen: the zone laid over the graph, chosen in the shared
// picker as a zone of the heart-rate reserve or a custom range. The choice lives only in the
// screen: it starts as no zone at every opening.
class HRGraphLogic {
  public:
    // Reads the user file's maximum and resting rates by the zone rule.
    explicit HRGraphLogic(const KVScreenContext& context);

    int32_t hrZone = -1;
    int32_t hrFrom = 0;
    int32_t hrTo = 0;
    int32_t hrMax() const { return hrMax_; }
    int32_t hrRest() const { return hrRest_; }

    // A zone's bounds by the rule; none: 0 and 0; a range as chosen.
    void refreshZone();
    std::pair<int32_t, int32_t> graphBounds() const;
    std::string fieldText() const;
    KVHRZonePicker::Rows rows() const;
    int typeSegment() const { return KVHRZonePicker::typeSegment(hrZone); }
    // The type control's segment (2, "×", removes the zone); the preferences are saved.
    void switchTo(int segment);
    // The rows turned to in the picker; the preferences are saved.
    void choose(int32_t row0, int32_t row2);

  private:
    KVHRZonePicker::Fields fields() { return {hrZone, hrFrom, hrTo}; }

    KVScreenContext ctx_;
    int32_t hrMax_ = 185;
    int32_t hrRest_ = 72;
};
