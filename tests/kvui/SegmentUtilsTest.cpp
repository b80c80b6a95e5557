/*
 * Checks the frames computed for the segments of a control, the shortening of titles to a
 * segment's width, and the search for a label's font in a view tree. Controls get fixed sizes so
 * that the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVSegmentUtils.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"

TEST(KVSegmentUtils, FramesShareTheWidthLeftByFixedSegments) {
    ui::SegmentedControl control({0, 0, 200, 30}, {"a", "b", "c", "d"});
    control.setWidth(40, 1);
    // Automatic width (200 - 40) / 3.
    EXPECT_EQ(KVSegmentUtils::segmentFrameForIndex(0, control), (gfx::Rect{0, 0, 160.0 / 3, 30}));
    // Segment 1 starts at 160 / 3 = 53.33 and segment 3 at 2 * 53.33 + 40 = 146.67. The origin is
    // rounded down, the width is not.
    EXPECT_EQ(KVSegmentUtils::segmentFrameForIndex(1, control), (gfx::Rect{53, 0, 40, 30}));
    EXPECT_EQ(KVSegmentUtils::segmentFrameForIndex(3, control), (gfx::Rect{146, 0, 160.0 / 3, 30}));
}

TEST(KVSegmentUtils, TitlesAreFittedToTheSegment) {
    ui::SegmentedControl control({0, 0, 100, 30}, {"a", "b"});
    control.setWidth(6, 1);
    KVSegmentUtils::segments(&control, "A rather long segment title", 0);
    const std::string fitted = *control.title(0);
    EXPECT_LT(fitted.size(), std::string("A rather long segment title").size());
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
    KVSegmentUtils::segments(&control, "Wide", 1);
    // Six points leave no room even for a shortened title, so it becomes empty.
    EXPECT_EQ(control.title(1), "");
    // A null control has to be accepted; this passes by returning.
    KVSegmentUtils::segments(nullptr, "x", 0);
}

TEST(KVSegmentUtils, FontOfTheFirstLabelDepthFirst) {
    ui::View root;
    auto group = std::make_shared<ui::View>();
    auto deep = std::make_shared<ui::Label>();
    deep->setFont(gfx::Font::boldSystem(9));
    group->addSubview(deep);
    auto later = std::make_shared<ui::Label>();
    later->setFont(gfx::Font::system(20));
    root.addSubview(group);
    root.addSubview(later);
    // The bold label lies a level deeper but in the first branch; a search level by level would
    // return the size 20 font.
    EXPECT_EQ(KVSegmentUtils::fontOfLabelInSubview(root), gfx::Font::boldSystem(9));
    EXPECT_EQ(KVSegmentUtils::fontOfLabelInSubview(ui::View()), std::nullopt);
}
