/*
 * Follows a picture from the library folder through the album button, the picker and the edit
 * screen into the body weight's picture grid. It then checks the result in the screen's logic, the
 * stored row and the display's tree.
 */
#include <gtest/gtest.h>

#include "Classes/measure/MsrLogPicsController.h"
#include "Classes/measure/MsrPicEditController.h"
#include "Classes/measure/MsrRootController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImagePickerController.h"
#include "tests/myapp/MyAppDisplayTest.h"
#include "tests/support/TempDir.h"

namespace {

using MsrPicsDisplayTest = MyAppDisplayTest;

TEST_F(MsrPicsDisplayTest, APictureFromTheLibraryJoinsTheWeightsGrid) {
    kvtest::TempDir library;
    // The library holds this one 400 by 300 JPEG, so picture0 below can be no other file.
    gfx::Canvas canvas({400, 300});
    canvas.setFillColor(gfx::Color::rgb255(60, 120, 200));
    canvas.fillRect({0, 0, 400, 300});
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(library / "a.jpg",
                                                     *canvas.makeImage()->jpegData(0.8)));
    ui::ImagePickerController::setLibraryFolder(library.path());

    tapNamed("btnXCalc");
    ASSERT_TRUE(dynamic_cast<MsrRootController*>(app->navController()->topViewController()));
    // The first row is the body weight.
    tapNamed("btnPics", 0);
    // This screen stays beneath the presented editor, so the pointer still serves after the save.
    auto* pics = dynamic_cast<MsrLogPicsController*>(app->navController()->topViewController());
    ASSERT_TRUE(pics);
    tapNamed("btnAddPicAlbum");
    tapNamed("picture0");
    loop.advance(1);
    ASSERT_TRUE(
        dynamic_cast<MsrPicEditController*>(app->navController()->presentedViewController()));
    tapNamed("btnSave");
    loop.advance(1);
    // The folder is static state and is reset before the checks, so a failed assertion cannot
    // leave it set.
    ui::ImagePickerController::setLibraryFolder({});
    EXPECT_FALSE(app->navController()->presentedViewController());
    ASSERT_EQ(pics->logic().pics().size(), 1u);
    // The body weight is measurement 0, and its first picture gets the order number 1.
    EXPECT_EQ(rows("SELECT msr, ordno FROM msrpic"),
              (std::vector<std::vector<std::string>>{{"0", "1"}}));
    const json tree = client->tree();
    EXPECT_EQ(shown(tree, "tbl").size(), 1u);
}

}  // namespace
