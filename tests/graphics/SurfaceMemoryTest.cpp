#include "Platform/graphics/SurfaceMemory.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Platform/graphics/Canvas.h"

namespace {

struct Region {
    std::uintptr_t start = 0, end = 0;
    long hugeKb = 0;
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
        } else if (found && line.rfind("AnonHugePages:", 0) == 0) {
            found->hugeKb = std::stol(line.substr(14));
        }
    }
    return found;
}

bool systemOffersHugePages() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.find("[never]") == std::string::npos && !text.empty();
}

}  // namespace

// A window-sized bitmap is written whole right away: faulted in a small page at a time it cost a
// start more than the drawing.
TEST(SurfaceMemory, WindowSizedCanvasLiesInHugePages) {
    if (!systemOffersHugePages()) GTEST_SKIP() << "this system has no transparent huge pages";
    for (const gfx::Size size : {gfx::Size{768, 1024}, gfx::Size{375, 667}}) {
        gfx::Canvas canvas(size);
        const auto region = regionOf(canvas.pixels().data());
        ASSERT_TRUE(region);
        EXPECT_GE(region->hugeKb, 2048) << size.width << " x " << size.height;
    }
}

TEST(SurfaceMemory, SurfacesAreTransparentWholeAndGiveTheirMemoryBack) {
    const struct {
        int width, height;
    } sizes[] = {{10, 10}, {362, 362}, {363, 363}, {768, 1024}, {1001, 1001}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        cairo_surface_t* surface = gfx::SurfaceMemory::createArgb32(s.width, s.height);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(surface), s.width);
        ASSERT_EQ(cairo_image_surface_get_height(surface), s.height);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        bool clear = true;
        for (long i = 0; i < static_cast<long>(stride) * s.height; ++i) clear = clear && !data[i];
        EXPECT_TRUE(clear);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, s.width - 1, s.height - 1, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const auto* last = data + static_cast<long>(stride) * (s.height - 1) + 4 * (s.width - 1);
        EXPECT_EQ(last[2], 0xFF);
        const auto region = regionOf(data);
        cairo_surface_destroy(surface);
        // A mapping of its own is gone with the surface.
        if (region && region->end - region->start >= gfx::SurfaceMemory::kHugePage &&
            static_cast<long>(stride) * s.height >= gfx::SurfaceMemory::kMappedFrom) {
            const auto after = regionOf(reinterpret_cast<const void*>(region->start));
            EXPECT_FALSE(after && after->start == region->start && after->end == region->end);
        }
    }
}
