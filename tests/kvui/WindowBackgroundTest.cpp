/*
 * Checks how a window background chooses a picture file, corrects the picture index in the user's
 * record and sizes the picture for the window. Two tests call initClrBgnd and read back the path,
 * the index, the image view and the colour patterns; the last calls the static helpers alone and
 * touches no files. The files a test needs are written into a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Classes/entities/KVUserInfo.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageView.h"
#include "tests/support/TempDir.h"

namespace {

// Fills the whole picture with one colour, as only its size matters here. The stream is a
// temporary, so the file is flushed and closed when the statement ends, before a test loads it.
void writeJpeg(const std::filesystem::path& path, double w, double h) {
    gfx::Canvas canvas({w, h});
    canvas.setFillColor(gfx::Color::rgb(0.2, 0.4, 0.6));
    canvas.fillRect({0, 0, w, h});
    std::ofstream(path, std::ios::binary) << *canvas.makeImage()->jpegData(0.9);
}

}  // namespace

TEST(KVWindowBackground, PicksAndCorrectsThePicture) {
    kvtest::TempDir dir;
    struct Case {
        int scheme, bgnd;
        bool pad;
        const char* file;
        int bgndAfter;
    };
    // File names count from 1 where the record counts from 0: scheme 1 with index 7 on a tablet
    // gives g2_Bgnd8-iPad.jpg. An index that cannot be served falls back to 0 in the record as
    // well as in the path.
    const Case cases[] = {
        {2, 4, false, "g3_Bgnd1.jpg", 0},      // beyond the scheme's four pictures
        {1, 7, true, "g2_Bgnd8-iPad.jpg", 7},  // the last tablet picture
        {0, -1, false, "g1_Bgnd1.jpg", 0},     // own picture missing on disk
        {0, -3, false, "g1_Bgnd1.jpg", 0},
    };
    for (const auto& c : cases) {
        KVWindowBackground background(dir.path(), dir.path() / "bgnd", c.pad);
        KVUserInfo info(5);
        info.scheme = c.scheme;
        info.bgnd = c.bgnd;
        ui::View window({0, 0, 320, 480});
        // The record is corrected in place, so both the path and info.bgnd are checked after the
        // call.
        background.initClrBgnd(info, window, 1);
        EXPECT_EQ(background.lastPicturePath(), dir.path() / c.file) << c.file;
        EXPECT_EQ(info.bgnd, c.bgndAfter) << c.file;
    }
}

TEST(KVWindowBackground, FitsLargePicturesAndTilesSmallOnes) {
    kvtest::TempDir dir;
    std::filesystem::create_directory(dir / "bgnd");
    // User 3's own picture 0, which index -1 below asks for.
    writeJpeg(dir / "bgnd" / "usr3_bgnd0.jpg", 100, 100);
    writeJpeg(dir / "g1_Bgnd1.jpg", 40, 40);
    KVWindowBackground background(dir.path(), dir / "bgnd", false);
    ui::View window({0, 0, 320, 568});

    KVUserInfo own(3);
    own.bgnd = -1;
    // Orientation 4 is a landscape one, so the upright 320 by 568 window asks for a picture of 568
    // by 320.
    background.initClrBgnd(own, window, 4);
    ASSERT_NE(background.imvBgnd(), nullptr);
    EXPECT_FALSE(background.imvBgnd()->isHidden());
    EXPECT_EQ(background.imvBgnd()->image()->size(), (gfx::Size{568, 320}));
    EXPECT_FALSE(background.isBgndPortrait());
    EXPECT_NE(background.clrBgnd().pattern, nullptr);
    EXPECT_NE(background.clrBgndPopup().pattern, background.clrBgnd().pattern);

    // Same user, but the index is left at its default, so the small scheme picture is used
    // although an own one is on disk. The background object is reused and has to hide the image
    // view it showed before.
    KVUserInfo tiled(3);
    background.initClrBgnd(tiled, window, 1);
    EXPECT_TRUE(background.imvBgnd()->isHidden());
    EXPECT_EQ(background.clrBgnd().pattern->size(), (gfx::Size{40, 40}));
    EXPECT_TRUE(background.isBgndPortrait());
}

TEST(KVWindowBackground, StepsAndSizes) {
    KVUserInfo info(1);
    // Stepping past 5 wraps to 0, and stepping from the own picture at -1 also lands on 0.
    info.bgnd = 5;
    KVWindowBackground::nextBgnd(info);
    EXPECT_EQ(info.bgnd, 0);
    info.bgnd = -1;
    KVWindowBackground::nextBgnd(info);
    EXPECT_EQ(info.bgnd, 0);
    EXPECT_EQ(KVWindowBackground::targetSize({320, 568}, 3), (gfx::Size{568, 320}));
    EXPECT_EQ(KVWindowBackground::targetSize({568, 320}, 2), (gfx::Size{320, 568}));
    EXPECT_EQ(KVWindowBackground::ownPictureName(2), "usr2_bgnd0.jpg");
}
