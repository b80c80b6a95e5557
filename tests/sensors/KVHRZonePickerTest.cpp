#include <gtest/gtest.h>

#include "Classes/entities/WsTimerInfo.h"
#include "Classes/sensors/KVHRZonePicker.h"
#include "Classes/sensors/KVHRZones.h"
#include "Platform/foundation/Bundle.h"

namespace {

TEST(KVHRZonePicker, ZonesAreBandsOfTheHeartRateReserve) {
    // Resting 60, maximum 180: bands of 12 beats from 120.
    for (int32_t z = 1; z <= 5; ++z)
        EXPECT_EQ(KVHRZones::bounds(z, 60, 180), std::make_pair(108 + 12 * z, 120 + 12 * z));
    // 113 beats of reserve: 56.5 rounds up.
    EXPECT_EQ(KVHRZones::bounds(1, 72, 185).first, 129);
}

TEST(KVHRZonePicker, SwitchingToZonesTakesTheZoneNearestTheRange) {
    struct Case {
        int32_t zone, from;
        int segment;
        int32_t zoneAfter;
    };
    const Case cases[] = {
        {0, 140, 0, 3},   // 8 beats above zone 2's start, 4 below zone 3's
        {0, 138, 0, 2},   // half a band from zones 2 and 3: the first wins
        {0, 100, 0, -1},  // no zone near: a range becomes no zone
        {4, 100, 0, 4},   // a zone stays
        {3, 144, 1, 0},  {3, 144, 2, -1},
    };
    for (const auto& c : cases) {
        WsTimerInfo slot;
        slot.hrZone = c.zone;
        slot.hrFrom = c.from;
        slot.hrTo = c.from + 10;
        KVHRZonePicker::switchTo(KVHRZonePicker::of(slot), c.segment, 60, 180);
        EXPECT_EQ(slot.hrZone, c.zoneAfter) << c.from << " " << c.segment;
        if (c.zoneAfter >= 1) {
            EXPECT_EQ(slot.hrFrom, KVHRZones::bounds(c.zoneAfter, 60, 180).first);
        }
    }
}

TEST(KVHRZonePicker, ChosenRowsAreAZoneOrTheRangesBounds) {
    WsTimerInfo slot;
    slot.hrZone = 2;
    KVHRZonePicker::choose(KVHRZonePicker::of(slot), 0, 0);
    EXPECT_EQ(slot.hrZone, -1);
    KVHRZonePicker::choose(KVHRZonePicker::of(slot), 5, 0);
    EXPECT_EQ(slot.hrZone, 5);
    slot.hrZone = 0;
    KVHRZonePicker::choose(KVHRZonePicker::of(slot), 80, 100);
    EXPECT_EQ(slot.hrFrom, 130);
    EXPECT_EQ(slot.hrTo, 150);
    KVHRZonePicker::refreshBounds(KVHRZonePicker::of(slot), 60, 180);  // a range keeps its own
    EXPECT_EQ(slot.hrFrom, 130);
}

TEST(KVHRZonePicker, TheFieldShowsNoneARangeOrTheZonesName) {
    EXPECT_EQ(KVHRZonePicker::fieldText(-1, 0, 0), "-");
    EXPECT_EQ(KVHRZonePicker::fieldText(0, 150, 160), "150 - 160");
    EXPECT_EQ(KVHRZonePicker::fieldText(3, 154, 166), fnd::localized("hrZone3"));
    EXPECT_EQ(KVHRZonePicker::typeSegment(0), 1);
    EXPECT_EQ(KVHRZonePicker::typeSegment(-1), 0);
}

}  // namespace
