/*
 * Checks how a screen makes room for a status bar strip, and two helpers for cell offset and table
 * insets. The strip cases build small view trees by hand, call addStatusBarBgndToView and read the
 * frames back, so an expected position depends on the parent a view was added to. One case repeats
 * the call on the same screen and expects the first strip back.
 */
#include <gtest/gtest.h>

#include "Classes/ui/KVScreenUtils.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

TEST(KVScreenUtils, StatusBarStripPushesContentDown) {
    // A notched screen gets a strip of 44 points, a plain one 18. The content's lower edge stays
    // at 500, so its height shrinks to 456 or 482, while the header's y goes from 10 to 54 or 28.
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

// A dialog's title and Close button lie on its title strip: they move with it, and a second
// call (a view loaded again) moves nothing.
TEST(KVScreenUtils, StatusBarStripMovesNestedHeadersOnceAndIsAddedOnce) {
    ui::View screen({0, 0, 375, 600});
    auto content = std::make_shared<ui::View>(gfx::Rect{0, 44, 375, 556});
    auto titleStrip = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 44});
    auto title = std::make_shared<ui::View>(gfx::Rect{10, 7, 200, 30});
    auto close = std::make_shared<ui::View>(gfx::Rect{300, 7, 65, 30});
    screen.addSubview(content);
    screen.addSubview(titleStrip);
    titleStrip->addSubview(title);
    titleStrip->addSubview(close);
    // The list names the title strip and its two children as well. A child's frame is relative to
    // its parent, so shifting all three would move the title by 36 points in the window; just the
    // outermost may change.
    const std::vector<ui::View*> headers{titleStrip.get(), title.get(), close.get()};

    auto strip = KVScreenUtils::addStatusBarBgndToView(screen, content.get(), headers, false);
    auto again = KVScreenUtils::addStatusBarBgndToView(screen, content.get(), headers, false);
    EXPECT_EQ(again, strip);
    EXPECT_EQ(titleStrip->frame().y, 18);
    EXPECT_EQ(title->frame(), (gfx::Rect{10, 7, 200, 30}));
    EXPECT_EQ(close->frame(), (gfx::Rect{300, 7, 65, 30}));
    // 44 + 18 = 62 and 556 - 18 = 538, so the lower edge stays at 600. A repeated shift would give
    // 80 and 520.
    EXPECT_EQ(content->frame(), (gfx::Rect{0, 62, 375, 538}));
    // In window points the title lies inside its strip, under the status bar's.
    const gfx::Rect shown = title->convertRectTo(title->bounds(), nullptr);
    EXPECT_GE(shown.y, strip->frame().maxY());
    EXPECT_LE(shown.maxY(), titleStrip->frame().maxY());
}
