#pragma once

#include <cstdint>
#include <utility>

class WsTimerInfo;

// The log's zone control over the settings that timer slot 4 keeps (`hrZone` -1 none, 0 a custom
// range `hrFrom`-`hrTo`, 1 to 5 a zone of KVHRZones).
class ExLogHrZones {
  public:
    ExLogHrZones() = delete;

    // The first zone whose lower bound lies within half a band of `from`; 0 when none does.
    static int32_t zoneNear(int32_t from, int32_t hrRest, int32_t hrMax);

    // The switch over the picker: segment 0 zones (the zone nearest the range's start, else
    // the zone kept; a range becomes no zone), 1 the custom range, 2 no zone.
    static void switchTo(WsTimerInfo& slot4, int segment, int32_t hrRest, int32_t hrMax);
    // A row chosen in the picker: in zone mode row 0 is no zone; in range mode the rows of
    // components 0 and 2 are the bounds from 50 beats on.
    static void choose(WsTimerInfo& slot4, int32_t row0, int32_t row2);
    // A zone's bounds are kept on the slot for the graph and the beeps; a custom range keeps its
    // own.
    static void refreshBounds(WsTimerInfo& slot4, int32_t hrRest, int32_t hrMax);
};
