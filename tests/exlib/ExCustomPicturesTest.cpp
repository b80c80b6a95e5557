/*
 * Checks how the user's own exercise pictures are stored, deleted, converted and copied, as
 * records in the exercise store and as files in the picture folder. The tests write through
 * ExCustomPictures and read back both sides, since a record and its files must come and go
 * together. Files are named by exercise and picture number, such as mex-3_1.jpg, with an s after
 * the number for the thumbnail. The thumbnail numbered 1 also serves as the exercise's list
 * thumbnail, so it can outlast picture 1.
 */
#include "Classes/exlib/ExCustomPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/entities/ExPic.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

namespace fs = std::filesystem;

// A picture of two halves, red above and blue below.
std::shared_ptr<gfx::Image> exPicPhoto(double w, double h) {
    gfx::Canvas canvas({w, h});
    canvas.setFillColor(gfx::Color::rgb255(200, 30, 30));
    canvas.fillRect({0, 0, w, h / 2});
    canvas.setFillColor(gfx::Color::rgb255(30, 30, 200));
    canvas.fillRect({0, h / 2, w, h / 2});
    return canvas.makeImage();
}

// A 1 x 1 GIF of `frames` red frames.
std::string exPicTinyGif(int frames) {
    std::string gif = "GIF89a";
    // The length is passed along because the bytes contain zeros, and a string built from the
    // literal alone would end at the first one.
    gif += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);
    gif += std::string("\xff\x00\x00\x00\x00\xff", 6);
    for (int f = 0; f < frames; ++f)
        gif += std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    return gif + ";";
}

class ExCustomPicturesTest : public ::testing::Test {
  protected:
    ExCustomPicturesTest() : ctx(KV_BUNDLE_DIR), pictures(ctx.model(), 1, false) {}

    std::vector<int> numbers(int exIdn) {
        // Picture numbers in the order the store lists them, which the tests expect to be
        // ascending.
        std::vector<int> out;
        for (const auto& p : ctx.model().exercises().exListPics(exIdn)) out.push_back(p->pic);
        return out;
    }
    std::string small(int exIdn, int pic) {
        return ctx.model().exercises().exCustPicFileSml(exIdn, pic);
    }
    fs::path folder() { return ctx.model().fileInfo()->pathPics(); }

    // Must stay declared before pictures: members are built in this order, and pictures is
    // constructed from ctx.model().
    kvtest::TestScreenContext ctx;
    ExCustomPictures pictures;
    const int idn = -3;
};

TEST_F(ExCustomPicturesTest, NumbersFollowTheLargestAndTheFirstThumbnailIsTheListThumbnail) {
    auto picture = exPicPhoto(60, 90);
    EXPECT_EQ(pictures.addStill(idn, *picture), 1);
    EXPECT_TRUE(fs::exists(folder() / "mex-3_1s.jpg"));
    EXPECT_TRUE(fs::exists(folder() / "mex-3_1.jpg"));
    const auto record = ctx.model().exercises().exListPics(idn).front();
    // 65 characters with an underscore at index 32 leave 32 on either side, the length of an MD5
    // in hex, so the record carries two sums.
    EXPECT_EQ(record->md5.size(), 65u);
    EXPECT_EQ(record->md5[32], '_');
    EXPECT_EQ(pictures.addStill(idn, *picture), 2);
    EXPECT_EQ(pictures.addStill(idn, *picture), 3);
    // The next number is the largest in use plus one. With 3 gone the largest is 2 and 3 is given
    // out again; with 2 gone the largest is still 3, so the gap stays and the next is 4.
    pictures.remove(idn, 3);
    EXPECT_EQ(pictures.addStill(idn, *picture), 3);
    pictures.remove(idn, 2);
    EXPECT_EQ(pictures.addStill(idn, *picture), 4);
    EXPECT_EQ(numbers(idn), (std::vector<int>{1, 3, 4}));
}

TEST_F(ExCustomPicturesTest, DeletingTheFirstPictureMovesTheListThumbnailToTheNextOne) {
    // Three different shapes give three different thumbnails, so the byte comparison below can
    // tell which one became the list thumbnail.
    pictures.addStill(idn, *exPicPhoto(60, 90));
    pictures.addStill(idn, *exPicPhoto(90, 60));
    pictures.addStill(idn, *exPicPhoto(40, 40));
    // Removing 2 first makes 3 the next picture when 1 goes.
    pictures.remove(idn, 2);
    pictures.remove(idn, 1);
    EXPECT_EQ(numbers(idn), std::vector<int>{3});
    // Picture 1 has no record any more, yet the file under its thumbnail name remains and now
    // holds the bytes of thumbnail 3.
    EXPECT_EQ(fnd::FileSystem::readFile(small(idn, 1)), fnd::FileSystem::readFile(small(idn, 3)));
    // With no picture left to take over, the list thumbnail goes as well.
    pictures.remove(idn, 3);
    EXPECT_TRUE(numbers(idn).empty());
    EXPECT_FALSE(fs::exists(folder() / "mex-3_1s.jpg"));
    EXPECT_FALSE(fs::exists(folder() / "mex-3_3.jpg"));
}

TEST_F(ExCustomPicturesTest, APhotoIsFittedToTheScreenAndTheThumbnailTo50Points) {
    ExCustomPictures editor(ctx.model(), 3, false);
    ASSERT_EQ(editor.addStill(idn, *exPicPhoto(3000, 4000)), 1);
    auto large = gfx::Image::fromFile((folder() / "mex-3_1.jpg").string());
    auto thumb = gfx::Image::fromFile((folder() / "mex-3_1s.jpg").string());
    ASSERT_TRUE(large && thumb);
    // The 3:4 shape is kept in both files: 840 x 1120 for the large one, and for the thumbnail 50
    // high and 37.5 wide, rounded to 38.
    EXPECT_EQ(large->pixelWidth(), 840);
    EXPECT_EQ(large->pixelHeight(), 1120);
    EXPECT_EQ(thumb->pixelWidth(), 38);
    EXPECT_EQ(thumb->pixelHeight(), 50);
    // The halves meet at row 560, so rows 100 and 1000 lie well inside red and blue and show that
    // the picture isn't upside down. The colours went in at 200 of 255, about 0.78; 0.6 leaves
    // room for JPEG loss.
    EXPECT_GT(large->pixel(420, 100).red, 0.6);
    EXPECT_GT(large->pixel(420, 1000).blue, 0.6);

    // The same scale of 3 with the last argument true makes the thumbnail 3 times 50, or 150
    // pixels high.
    ExCustomPictures details(ctx.model(), 3, true);
    ASSERT_EQ(details.addStill(idn, *exPicPhoto(3000, 4000)), 2);
    thumb = gfx::Image::fromFile((folder() / "mex-3_2s.jpg").string());
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->pixelHeight(), 150);
}

TEST_F(ExCustomPicturesTest, AnAnimatedGifIsKeptByteForByteAndAOneFrameGifBecomesAJpeg) {
    kvtest::TempDir temp;
    const std::string animated = exPicTinyGif(2);
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(temp / "a.gif", animated));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(temp / "b.gif", exPicTinyGif(1)));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(temp / "c.gif", "GIF89a broken"));

    EXPECT_EQ(pictures.addGif(idn, (temp / "a.gif").string()), 1);
    EXPECT_EQ(fnd::FileSystem::readFile(folder() / "mex-3_1.gif"), animated);
    EXPECT_FALSE(fs::exists(folder() / "mex-3_1.jpg"));
    auto thumb = gfx::Image::fromFile((folder() / "mex-3_1s.jpg").string());
    ASSERT_TRUE(thumb);
    // The GIF is a single pixel, so the thumbnail is scaled up as well as down to reach 50.
    EXPECT_EQ(thumb->pixelWidth(), 50);
    EXPECT_EQ(thumb->pixelHeight(), 50);
    EXPECT_GT(thumb->pixel(25, 25).red, 0.8);

    EXPECT_EQ(pictures.addGif(idn, (temp / "b.gif").string()), 2);
    EXPECT_TRUE(fs::exists(folder() / "mex-3_2.jpg"));
    EXPECT_FALSE(fs::exists(folder() / "mex-3_2.gif"));
    // A damaged file and a missing one both give 0, which is never a picture number here, and
    // neither uses up a number or leaves a record.
    EXPECT_EQ(pictures.addGif(idn, (temp / "c.gif").string()), 0);
    EXPECT_EQ(pictures.addGif(idn, (temp / "missing.gif").string()), 0);
    EXPECT_EQ(numbers(idn), (std::vector<int>{1, 2}));
}

TEST_F(ExCustomPicturesTest, AFailingWriteStoresNoRecordAndLeavesNoFile) {
    // A plain file takes the folder's place, so nothing can be written beneath that path and the
    // failure is certain.
    fs::remove_all(folder());
    { std::ofstream(folder()) << "not a folder"; }
    EXPECT_EQ(pictures.addStill(idn, *exPicPhoto(60, 90)), 0);
    EXPECT_TRUE(ctx.model().exercises().exListPics(idn).empty());
    // The failed add must not have cleared the file away to make a folder of its own.
    EXPECT_TRUE(fs::is_regular_file(folder()));
    fs::remove(folder());
    fs::create_directories(folder());
}

TEST_F(ExCustomPicturesTest, ACopyOfABuiltInExerciseTakesItsPicturesAndLinks) {
    const int src = 104, dst = -9;
    kvtest::TempDir res;
    // The large built-in pictures are looked up in the folder passed to copyFromExercise, so the
    // test decides that there are two. The thumbnail comes from the bundle instead.
    for (int pic : {1, 2})
        ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(
            res / ("ex104_" + std::to_string(pic) + ".jpg"), *exPicPhoto(30, 30)->jpegData(0.8)));
    ASSERT_EQ(pictures.addStill(src, *exPicPhoto(60, 90)), 1);
    auto link = std::make_shared<ExMvi>();
    link->mvi = 4;
    link->clipId = "aB3";
    ASSERT_TRUE(ctx.model().exercises().exSaveMvis(src, {link}));

    pictures.copyFromExercise(src, dst, res.path().string());
    // Built-in pictures come first as 1 and 2, then the source's own picture 1 follows as 3.
    EXPECT_EQ(numbers(dst), (std::vector<int>{1, 2, 3}));
    const auto builtInThumb = fnd::FileSystem::readFile(fs::path(KV_BUNDLE_DIR) / "ex104s.jpg");
    ASSERT_TRUE(builtInThumb);
    // The built-in exercise has one thumbnail for all its pictures, so both copies carry the same
    // bytes.
    EXPECT_EQ(fnd::FileSystem::readFile(small(dst, 1)), builtInThumb);
    EXPECT_EQ(fnd::FileSystem::readFile(small(dst, 2)), builtInThumb);
    EXPECT_EQ(fnd::FileSystem::readFile(small(dst, 3)), fnd::FileSystem::readFile(small(src, 1)));
    EXPECT_EQ(fnd::FileSystem::readFile(folder() / "mex-9_3.jpg"),
              fnd::FileSystem::readFile(folder() / "mex104_1.jpg"));
    const auto links = ctx.model().exercises().exListMvis(dst);
    ASSERT_EQ(links.size(), 1u);
    // The link keeps its number 4; it isn't counted again from 1.
    EXPECT_EQ(links[0]->mvi, 4);
    EXPECT_EQ(links[0]->clipId, "aB3");
}

}  // namespace
