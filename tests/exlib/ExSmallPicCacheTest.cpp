/*
 * Checks when the small picture cache hands back a picture it already has and when it decodes
 * again. A picture is kept per path and scale for as long as the file's write time and length stay
 * the same, and the one asked for longest ago goes first once kMaxPictures is passed. The tests
 * mostly compare the returned pictures by identity, since a second decoding would look the same
 * but be another object.
 */
#include "Classes/exlib/ExSmallPicCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Writes a picture of `side` x `side` pixels filled with `colour` at `path`.
void writePicture(const fs::path& path, int side, gfx::Color colour) {
    // At scale 1 a point is a pixel, so the file has exactly side by side pixels. A failed ASSERT
    // below leaves only this helper; the calling test runs on.
    gfx::Canvas canvas({static_cast<double>(side), static_cast<double>(side)}, 1);
    canvas.setFillColor(colour);
    canvas.fillRect({0, 0, static_cast<double>(side), static_cast<double>(side)});
    ASSERT_TRUE(canvas.makeImage()->writePng(path.string()));
}

TEST(ExSmallPicCacheTest, AFileIsDecodedOnceUntilItIsWrittenAnewOrGoes) {
    kvtest::TempDir dir;
    const fs::path path = dir / "ex-3s.png";
    writePicture(path, 8, gfx::Color::rgb(1, 0, 0));
    ExSmallPicCache cache;

    const auto first = cache.picture(path.string(), 2);
    ASSERT_TRUE(first);
    // 8 pixels at scale 2 are 4 points.
    EXPECT_EQ(first->size().width, 4);
    EXPECT_EQ(cache.picture(path.string(), 2), first);
    // Another scale is another picture.
    const auto atOne = cache.picture(path.string(), 1);
    ASSERT_TRUE(atOne);
    EXPECT_NE(atOne, first);
    EXPECT_EQ(atOne->size().width, 8);

    // Written anew in place, at the same length and size: told by the time it was written.
    const auto written = fs::last_write_time(path);
    writePicture(path, 8, gfx::Color::rgb(0, 0, 1));
    // The time is moved on by hand, because two quick writes may get the same time where the file
    // system's clock is coarse.
    fs::last_write_time(path, written + std::chrono::seconds(1));
    const auto blue = cache.picture(path.string(), 2);
    ASSERT_TRUE(blue);
    EXPECT_NE(blue, first);
    EXPECT_GT(blue->pixel(0, 0).blue, 0.9);
    EXPECT_LT(blue->pixel(0, 0).red, 0.1);
    // Written anew at another length.
    writePicture(path, 16, gfx::Color::rgb(0, 1, 0));
    const auto larger = cache.picture(path.string(), 2);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->size().width, 8);

    fs::remove(path);
    EXPECT_EQ(cache.picture(path.string(), 2), nullptr);
    // A folder exists at its path but holds no picture, so it gives null just like a missing file.
    fs::create_directories(dir / "folder");
    EXPECT_EQ(cache.picture((dir / "folder").string(), 2), nullptr);
    EXPECT_EQ(cache.picture((dir / "none.jpg").string(), 2), nullptr);
}

TEST(ExSmallPicCacheTest, TheLeastRecentlyAskedGoFirstBeyondTheBound) {
    kvtest::TempDir dir;
    const auto path = [&](std::size_t i) {
        return (dir / ("p" + std::to_string(i) + ".png")).string();
    };
    // The <= makes one file more than the cache holds, just enough to push one picture out.
    for (std::size_t i = 0; i <= ExSmallPicCache::kMaxPictures; ++i)
        writePicture(path(i), 2, gfx::Color::grey(0.5));
    ExSmallPicCache cache;
    const auto kept = cache.picture(path(0), 1);
    const auto dropped = cache.picture(path(1), 1);
    for (std::size_t i = 2; i <= ExSmallPicCache::kMaxPictures; ++i) {
        cache.picture(path(i), 1);
        // Asking for picture 0 again leaves picture 1 as the oldest request. Without this, 0 would
        // be the one to go when the last picture comes in.
        if (i == 2) EXPECT_EQ(cache.picture(path(0), 1), kept);
    }
    EXPECT_EQ(cache.picture(path(0), 1), kept);
    EXPECT_NE(cache.picture(path(1), 1), dropped);
}

}  // namespace
