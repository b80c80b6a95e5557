#include "Classes/exlib/ExSmallPics.h"

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/ui/KVImages.h"
#include "Platform/graphics/Image.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

std::shared_ptr<KVEx> ex(int idn, int type) {
    return std::make_shared<ExerciseHdr>(idn, 0, "x", type, 0, 0, 1);
}

class ExSmallPicsTest : public ::testing::Test {
  protected:
    ExSmallPicsTest() : ctx(KV_BUNDLE_DIR), pics(&ctx.model(), KV_BUNDLE_DIR) {}
    // Has to stay ahead of pics, which is built with a pointer to this context's model.
    kvtest::TestScreenContext ctx;
    ExSmallPics pics;
};

TEST_F(ExSmallPicsTest, StripHoldsThePicturesThatExistUpToMaxCount) {
    // The second is a custom exercise without a picture.
    const std::vector<std::shared_ptr<KVEx>> exs = {ex(1, 2), ex(-7, 2), ex(2, 2), ex(3, 2)};
    // maxCount limits the exercises looked at, not the pictures found: 2 covers 1 and -7, of which
    // only the first has a picture, so the strip is 50 wide, and 3 gives 100. With 0 there is no
    // limit, and three pictures make 150.
    struct Case {
        int maxCount;
        double width;
    } cases[] = {{2, 50}, {0, 150}, {3, 100}, {1, 50}};
    for (const auto& c : cases) {
        auto strip = pics.exImgCircStripForExs(exs, c.maxCount, 2);
        ASSERT_TRUE(strip) << c.maxCount;
        EXPECT_EQ(strip->size().width, c.width) << c.maxCount;
        EXPECT_EQ(strip->size().height, 50);
        EXPECT_EQ(strip->scale(), 2);
        // Round ends are cut away; the middle of a picture shows.
        EXPECT_LT(strip->pixel(0, 0).alpha, 0.1);
        // Pixel 50 is point 25, the middle of the first picture.
        EXPECT_GT(strip->pixel(50, 50).alpha, 0.9);
    }
    // The strip's dividers are white between pictures.
    auto three = pics.exImgCircStripForExs(exs, 0, 2);
    // Pixel 100 is point 50, where the first picture meets the second.
    const auto divider = three->pixel(100, 50);
    EXPECT_GT(divider.red, 0.7);
    // With no picture to show the result is null, not an empty image.
    EXPECT_EQ(pics.exImgCircStripForExs({ex(-7, 2)}, 0, 2), nullptr);
    EXPECT_EQ(pics.exImgCircStripForExs({}, 0, 2), nullptr);
}

TEST_F(ExSmallPicsTest, MissingPicturesFallBackToTheTypesStandIn) {
    struct Case {
        int type;
        const char* standIn;
    } cases[] = {{2, "TNoPicWeights.png"},
                 {3, "TNoPicFlex.png"},
                 {4, "TNoPicCardio.png"},
                 {5, "TNoPicPlyo.png"}};
    for (const auto& c : cases) {
        // No custom picture exists for -9, so the type alone decides what is shown.
        auto im = pics.imgSmallForEx(*ex(-9, c.type));
        auto standIn = KVImages::named(c.standIn);
        ASSERT_TRUE(im && standIn) << c.standIn;
        EXPECT_EQ(im->pngData(), standIn->pngData()) << c.standIn;
    }
    EXPECT_EQ(pics.imgSmallPathForEx(*ex(12, 2)), std::string(KV_BUNDLE_DIR) + "/ex12s.jpg");
    EXPECT_EQ(pics.imgSmallPathForEx(*ex(-4, 2)), ctx.model().exercises().exCustPicFileSml(-4, 1));
    auto built = pics.imgSmallForEx(*ex(1, 2));
    ASSERT_TRUE(built);
    EXPECT_EQ(built->size().width, 50);
}

}  // namespace
