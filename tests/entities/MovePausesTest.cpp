#include "Classes/entities/MovePauses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WMove.h"

// Pauses go on in the order they were taken, beside the move's service links, and leave them
// alone when cleared.
TEST(MovePauses, KeptAmongTheLinksBesideTheServices) {
    WMove m;
    m.setLink("activity/7", "rk");
    MovePauses::add(m, 1000, 1060);
    MovePauses::add(m, 1200.4, 1230.6);
    MovePauses::add(m, 1300, 1300);  // no pause at all
    const auto p = MovePauses::of(m);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].from, 1000);
    EXPECT_EQ(p[1].to, 1231);
    EXPECT_EQ(*m.linkForDomain("pause"), "_pause:1000-1060,1200-1231");
    MovePauses::clear(m);
    EXPECT_TRUE(MovePauses::of(m).empty());
    EXPECT_EQ(*m.linkForDomain("rk"), "_rk:activity/7");

    // A copy shares its original's links; its pauses stay its own.
    auto copy = m.copy();
    MovePauses::add(*copy, 2000, 2060);
    EXPECT_EQ(MovePauses::of(*copy).size(), 1u);
    EXPECT_TRUE(MovePauses::of(m).empty());
}

// A stored link that does not read whole counts no pause: the move keeps its whole track.
TEST(MovePauses, AnUnreadableLinkCountsNone) {
    for (const char* text : {"", "1000", "1000-", "1060-1000", "1000-1060,", "a-b",
                             "1000-1060;2000-2060", "99999999999999999999-1"}) {
        WMove m;
        m.setLink(text, "pause");
        EXPECT_TRUE(MovePauses::of(m).empty()) << text;
    }
}

// The fixes at STOP and at the resume belong to the legs; the step across the pause is longer
// than a counted one, so the legs' distances alone add up.
TEST(MovePauses, TheLegsAloneAddUp) {
    std::vector<KVLocation> points;
    for (int t = 0; t <= 100; ++t) points.emplace_back(t, 50 + 0.00001 * t, 8, 0);
    const auto kept = MovePauses::outside(points, {{40, 70}});
    ASSERT_EQ(kept.size(), 101u - 29u);
    EXPECT_EQ(kept[40].time, 40);
    EXPECT_EQ(kept[41].time, 70);
    const double step = GpsCombo::metersFromLat(50, 8, 50.00001, 8, 0);
    EXPECT_NEAR(MovePauses::agrOf(kept).ttlDist(), step * (40 + 30), 0.01);
}
