#include "Platform/graphics/SurfaceMemory.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/graphics/Canvas.h"

namespace {

struct Region {
    std::uintptr_t start = 0, end = 0;
    long residentKb = 0;
};

// The mapping of this process that holds the address, as the kernel reports it.
std::optional<Region> regionOf(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::optional<Region> found;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> start >> dash >> end && dash == '-') {
            if (found) return found;
            if (start <= at && at < end) found = Region{start, end};
        } else if (found && line.rfind("Rss:", 0) == 0) {
            found->residentKb = std::stol(line.substr(4));
        }
    }
    return found;
}

}  // namespace

// A window-sized bitmap is written whole right away: faulted in a small page at a time (on this
// kind of virtual machine, tens of microseconds each) it cost a start more than the drawing.
TEST(SurfaceMemory, WindowSizedCanvasIsInMemoryWhenMade) {
    for (const gfx::Size size : {gfx::Size{768, 1024}, gfx::Size{375, 667}}) {
        gfx::Canvas canvas(size);
        const auto region = regionOf(canvas.pixels().data());
        ASSERT_TRUE(region);
        EXPECT_GE(region->residentKb * 1024, canvas.rowBytes() * canvas.pixelHeight())
            << size.width << " x " << size.height;
    }
}

// A bitmap is transparent when made, also where it takes the memory of one drawn on before.
TEST(SurfaceMemory, SurfacesAreWholeAndTransparentEvenInKeptMemory) {
    const struct {
        int width, height;
    } sizes[] = {{10, 10}, {362, 362}, {363, 363}, {768, 1024}, {1001, 1001}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        for (int round = 0; round < 2; ++round) {
            cairo_surface_t* surface = gfx::SurfaceMemory::createArgb32(s.width, s.height);
            ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
            ASSERT_EQ(cairo_image_surface_get_width(surface), s.width);
            ASSERT_EQ(cairo_image_surface_get_height(surface), s.height);
            const long bytes =
                static_cast<long>(cairo_image_surface_get_stride(surface)) * s.height;
            const unsigned char* data = cairo_image_surface_get_data(surface);
            EXPECT_EQ(std::count(data, data + bytes, 0), bytes) << "round " << round;
            cairo_t* cr = cairo_create(surface);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            EXPECT_EQ(data[bytes - 2], 0xFF);
            cairo_surface_destroy(surface);
        }
    }
}

// A window's bitmap made again and again is kept, whatever bitmaps of other sizes filled the kept
// room before it (a blank window's picture took a fresh mapping filled by the kernel each time).
TEST(SurfaceMemory, TheBitmapGivenBackLastIsKeptWhenOthersFilledTheRoom) {
    // Mappings are whole huge pages of 2 MB: sixteen of them fill the room whatever it held.
    std::vector<cairo_surface_t*> others;
    for (int i = 0; i < 16; ++i) others.push_back(gfx::SurfaceMemory::createArgb32(512, 1024));
    for (cairo_surface_t* other : others) cairo_surface_destroy(other);
    cairo_surface_t* window = gfx::SurfaceMemory::createArgb32(1500, 1500);
    const unsigned char* data = cairo_image_surface_get_data(window);
    cairo_surface_destroy(window);
    EXPECT_TRUE(regionOf(data));
    cairo_surface_t* again = gfx::SurfaceMemory::createArgb32(1500, 1500);
    EXPECT_EQ(cairo_image_surface_get_data(again), data);
    cairo_surface_destroy(again);
}

// Kept memory is no surface's: a picture's pixels read after it went show as a fault in the
// sanitizer build, as they did when cairo's bitmaps came from the heap.
TEST(SurfaceMemory, PixelsUsedAfterTheirSurfaceWentAreCaught) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    cairo_surface_t* surface = gfx::SurfaceMemory::createArgb32(768, 1024);
    volatile unsigned char* data = cairo_image_surface_get_data(surface);
    cairo_surface_destroy(surface);
    EXPECT_DEATH(data[100] = 1, "use-after-poison");
    return;
#endif
#endif
    GTEST_SKIP() << "only the address sanitizer catches it";
}
