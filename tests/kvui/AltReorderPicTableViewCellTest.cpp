/*
 * Checks that the reorder picture chosen by the dark flag reaches the base class only when editing
 * is switched on; changing the flag alone leaves the base with the earlier picture.
 */
#include <gtest/gtest.h>

#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"

TEST(AltReorderPicTableViewCell, HandleTakesThePictureOnlyWhenEditingBegins) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    AltReorderPicTableViewCell cell;
    cell.setIsDark(true);
    ASSERT_NE(cell.reorderImage(), nullptr);
    cell.setEditing(true, false);
    EXPECT_EQ(cell.reorderImage(), cell.reorderImage());  // made once
    EXPECT_EQ(cell.ui::TableViewCell::reorderImage(), cell.reorderImage());

    cell.setIsDark(false);
    cell.setEditing(false, false);
    // The base still holds the dark picture from the first edit.
    EXPECT_NE(cell.ui::TableViewCell::reorderImage(), cell.reorderImage());
    cell.setEditing(true, false);
    EXPECT_EQ(cell.ui::TableViewCell::reorderImage(), cell.reorderImage());
    EXPECT_TRUE(cell.isEditing());
}
