/*
 * Holds the zone fields and the two heart rates they are worked out from, and passes them by way
 * of fields() to the shared zone rules, which change them in place.
 */
#include "Classes/sensors/HRGraphLogic.h"

#include "Classes/context/KVAppData.h"
#include "Classes/sensors/KVHRZones.h"
#include "Platform/foundation/RunLoop.h"

HRGraphLogic::HRGraphLogic(const KVScreenContext& context) : ctx_(context) {
    // Without a data model the rates keep their defaults, 185 and 72.
    if (KVModel* kv = ctx_.data.kv()) {
        hrRest_ = KVHRZones::restRate(*kv);
        hrMax_ = KVHRZones::userMaxRate(*kv, ctx_.data, fnd::mainLoop().now());
    }
}

void HRGraphLogic::refreshZone() {
    KVHRZonePicker::refreshBounds(fields(), hrRest_, hrMax_);
}

std::pair<int32_t, int32_t> HRGraphLogic::graphBounds() const {
    // A negative zone means none, whatever bounds the fields still hold.
    if (hrZone < 0) return {0, 0};
    return {hrFrom, hrTo};
}

std::string HRGraphLogic::fieldText() const {
    return KVHRZonePicker::fieldText(hrZone, hrFrom, hrTo);
}

KVHRZonePicker::Rows HRGraphLogic::rows() const {
    return KVHRZonePicker::rows(hrZone, hrFrom, hrTo);
}

void HRGraphLogic::switchTo(int segment) {
    KVHRZonePicker::switchTo(fields(), segment, hrRest_, hrMax_);
    ctx_.data.prefsSave();
}

void HRGraphLogic::choose(int32_t row0, int32_t row2) {
    KVHRZonePicker::choose(fields(), row0, row2);
    // The bounds must follow the new choice before anyone reads graphBounds or fieldText.
    refreshZone();
    ctx_.data.prefsSave();
}
