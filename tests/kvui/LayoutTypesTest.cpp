/*
 * Checks that a layout file can name the project's own view classes by type. The types are
 * registered, a small JSON screen is written to a temporary folder and loaded, and the resulting
 * views are looked up both through an outlet and through the layout's name table.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/TableCellLabel.h"
#include "Classes/ui/TblGrpCellsBgndView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/ui/LayoutLoader.h"
#include "tests/support/TempDir.h"

TEST(LayoutTypes, ProjectViewsCanBeNamedInLayoutFiles) {
    // Registration has to come before loadFile, which can only build these types once their names
    // are known.
    KVLayoutTypes::registerAll();
    kvtest::TempDir dir;
    const auto path = (dir / "Screen.json").string();
    std::ofstream(path) << R"({"root": {"subviews": [
        {"type": "TblGrpHdrView", "name": "vTtlBgnd", "frame": [0, 0, 320, 40]},
        {"type": "TblGrpCellsBgndView", "name": "cells", "props": {"numberOfCells": "3"}},
        {"type": "TableCellLabel", "name": "lbl", "text": "Sets"}]}})";
    std::shared_ptr<TblGrpHdrView> header;
    std::string error;
    // The outlet fills header with the view whose name matches; the other two views are fetched
    // from layout->named instead.
    const auto layout = ui::LayoutLoader::loadFile(path, {ui::outlet("vTtlBgnd", header)}, &error);
    ASSERT_TRUE(layout) << error;
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), (gfx::Rect{0, 0, 320, 40}));
    // The cast proves that the registered class itself was built and not a plain view. The
    // property is the string "3" in the file and must arrive as the number 3.
    auto* cells = dynamic_cast<TblGrpCellsBgndView*>(layout->named.at("cells").get());
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->numberOfCells(), 3);
    auto* label = dynamic_cast<TableCellLabel*>(layout->named.at("lbl").get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Sets");
}
