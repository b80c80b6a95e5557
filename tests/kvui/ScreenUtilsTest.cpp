#include <gtest/gtest.h>

#include "Classes/ui/KVScreenUtils.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

TEST(KVScreenUtils, StatusBarStripPushesContentDown) {
    for (const auto& [notched, height] : {std::pair{true, 44.0}, std::pair{false, 18.0}}) {
        ui::View screen({0, 0, 375, 600});
        auto content = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 500});
        auto header = std::make_shared<ui::View>(gfx::Rect{0, 10, 375, 30});
        screen.addSubview(content);
        screen.addSubview(header);
        auto strip =
            KVScreenUtils::addStatusBarBgndToView(screen, content.get(), {header.get()}, notched);
        EXPECT_EQ(strip->frame(), (gfx::Rect{0, 0, 375, height}));
        EXPECT_EQ(strip->superview(), &screen);
        EXPECT_EQ(content->frame(), (gfx::Rect{0, height, 375, 500 - height}));
        EXPECT_EQ(header->frame().y, 10 + height);
    }
}

TEST(KVScreenUtils, EditedCellOffsetAndZeroInsets) {
    ui::TableViewCell cell;
    cell.setIndentationWidth(10.5);
    EXPECT_EQ(KVScreenUtils::cellLeftOffset(cell, false), 0);
    EXPECT_EQ(KVScreenUtils::cellLeftOffset(cell, true), -41);
    ui::TableView table({0, 0, 320, 400});
    KVScreenUtils::tableViewSetZeroInsets(table);
    EXPECT_EQ(table.separatorInset(), (gfx::EdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(table.layoutMargins(), (gfx::EdgeInsets{0, 0, 0, 0}));
}
