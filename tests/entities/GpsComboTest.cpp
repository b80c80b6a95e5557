#include <gtest/gtest.h>

#include <vector>

#include "Classes/entities/GpsCombo.h"

namespace {

TEST(GpsCombo, IntegersAreBase64DigitsLeastSignificantFirst) {
    const struct {
        double lat;
        std::vector<uint8_t> bytes;
    } cases[] = {{0, {0x00}},
                 {1e-6, {0x01}},
                 {-1e-6, {0x7F}},
                 {63e-6, {0x3F}},
                 {-63e-6, {0x41}},
                 {64e-6, {0x00, 0x81}},
                 {-64e-6, {0x00, 0xFF}},
                 {100e-6, {0x24, 0x81}},
                 {-100e-6, {0x5C, 0xFF}},
                 {4096e-6, {0x00, 0x80, 0x81}}};
    for (const auto& c : cases) {
        GpsCombo track;
        track.addTime(0.1, c.lat, 0, 0);  // time 1 tenth, then the latitude
        ASSERT_GE(track.data().size(), 1 + c.bytes.size() + 2);
        const std::vector<uint8_t> lat(
            track.data().begin() + 1, track.data().begin() + 1 + static_cast<long>(c.bytes.size()));
        EXPECT_EQ(lat, c.bytes) << c.lat;
        const auto back = track.locationsFromTime(0, 0);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_NEAR(back[0].lat, c.lat, 1e-9);
    }
}

TEST(GpsCombo, PointsGoInTimeOrderAndComeBackBySpan) {
    GpsCombo track;
    track.addLocations({{100.00, 50.1, 30.2, 12.5},
                        {100.04, 50.2, 30.2, 12.5},  // the same tenth: dropped
                        {101.5, 50.3, 30.1, 13},
                        {90, 50.4, 30, 13},  // earlier: dropped
                        {105, 50.5, 29.9, 11.2}});
    const auto all = track.locationsFromTime(0, 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[1].lat, 50.3, 1e-9);
    EXPECT_NEAR(all[2].lon, 29.9, 1e-9);
    EXPECT_NEAR(all[2].alt, 11.2, 1e-9);
    EXPECT_EQ(track.locationsFromTime(101.5, 105).size(), 1u);
    EXPECT_EQ(track.locationsFromTime(101, 0).size(), 2u);

    // A stored stream read back whole continues where it ended.
    GpsCombo copy;
    copy.addStartTime(0, 0, 0, 0, track.data());
    copy.addTime(106, 50.6, 29.8, 11);
    copy.addTime(104, 50.6, 29.8, 11);
    EXPECT_EQ(copy.locationsFromTime(0, 0).size(), 4u);
    // A row's first point comes apart from its blob.
    GpsCombo row;
    row.addStartTime(100, 50.1, 30.2, 12.5, {});
    EXPECT_EQ(row.locationsFromTime(0, 0).size(), 1u);
}

}  // namespace
