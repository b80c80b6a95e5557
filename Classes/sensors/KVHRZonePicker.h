#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WsTimerInfo;

// The rules of every heart-rate zone picker (the log, the graph screen, the top bar, the timer
// screens): the setting `hrZone` (-1 none, 0 a custom range `hrFrom`-`hrTo`, 1 to 5 a zone of
// KVHRZones), the type control's segments (0 zones, 1 the range, 2 "×"), the rows of each mode
// and the field's text. Where the setting lives is the caller's: timer slot 4 or a screen's own.
class KVHRZonePicker {
  public:
    KVHRZonePicker() = delete;

    static constexpr int32_t kLowestBpm = 50;
    static constexpr int32_t kRangeRows = 200;

    struct Fields {
        int32_t& hrZone;
        int32_t& hrFrom;
        int32_t& hrTo;
    };
    static Fields of(WsTimerInfo& slot);

    // The first zone whose lower bound lies within half a band of `from`; 0 when none does.
    static int32_t zoneNear(int32_t from, int32_t hrRest, int32_t hrMax);
    // The type control: segment 0 zones (the zone nearest the range's start, else the zone kept;
    // a range becomes no zone), 1 the custom range, 2 no zone.
    static void switchTo(Fields f, int segment, int32_t hrRest, int32_t hrMax);
    // A row chosen in the picker: in zone mode row 0 is no zone; in range mode the rows of
    // components 0 and 2 are the bounds from 50 beats on.
    static void choose(Fields f, int32_t row0, int32_t row2);
    // A zone's bounds by the zone rule; a custom range keeps its own.
    static void refreshBounds(Fields f, int32_t hrRest, int32_t hrMax);
    // The segment the type control shows for the setting.
    static int typeSegment(int32_t hrZone) { return hrZone == 0 ? 1 : 0; }

    // The picker's columns and the rows selected: zone mode "-" and the five zones; range mode
    // 50 to 249, "-", 50 to 249.
    struct Rows {
        std::vector<std::vector<std::string>> titles;
        std::vector<int32_t> selected;
    };
    static Rows rows(int32_t hrZone, int32_t hrFrom, int32_t hrTo);
    // The zone field: "-", "from - to" or the zone's name.
    static std::string fieldText(int32_t hrZone, int32_t hrFrom, int32_t hrTo);
};
