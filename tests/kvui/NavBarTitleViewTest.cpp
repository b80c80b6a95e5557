#include <gtest/gtest.h>

#include "Classes/ui/NavBarTitleView.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"

TEST(NavBarTitleView, RightViewKeepsToTheEdgeOnlyBesideANameButton) {
    auto right = std::make_shared<ui::View>();
    NavBarTitleView named({0, 0, 200, 44}, std::make_shared<ui::Button>(),
                          std::make_shared<ui::Button>(), right);
    EXPECT_EQ(named.subviews().size(), 3u);
    EXPECT_EQ(right->autoresizingMask(), unsigned(ui::FlexibleLeftMargin));
    EXPECT_EQ(named.nameButton()->autoresizingMask(), unsigned(ui::FlexibleWidth));

    auto alone = std::make_shared<ui::View>();
    NavBarTitleView unnamed({0, 0, 200, 44}, nullptr, nullptr, alone);
    EXPECT_EQ(unnamed.subviews().size(), 1u);
    EXPECT_EQ(alone->autoresizingMask(), unsigned(ui::FlexibleWidth));
}
