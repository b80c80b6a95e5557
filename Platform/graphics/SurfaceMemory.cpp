#include "Platform/graphics/SurfaceMemory.h"

#include <cairo.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace gfx {
namespace {

struct Mapping {
    void* start;
    std::size_t length;
};

const cairo_user_data_key_t kMappingKey{};

void unmap(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// An anonymous mapping of at least `bytes`, its start and length whole huge pages, filled in
// now; a null start when the kernel has no room.
Mapping mapHuge(std::size_t bytes) {
    const auto huge = static_cast<std::size_t>(SurfaceMemory::kHugePage);
    const std::size_t length = (bytes + huge - 1) / huge * huge;
    // Mapped one huge page longer, so that an aligned stretch lies inside; the rest goes back.
    void* raw =
        mmap(nullptr, length + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return {nullptr, 0};
    const auto first = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (first + huge - 1) / huge * huge;
    if (aligned > first) munmap(raw, aligned - first);
    if (const std::uintptr_t end = first + length + huge; end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - aligned - length);
    auto* start = reinterpret_cast<void*>(aligned);
    // Either may be refused (no huge pages on this system, an older kernel): the pages then
    // come as they are first written, as before.
    madvise(start, length, MADV_HUGEPAGE);
    madvise(start, length, MADV_POPULATE_WRITE);
    return {start, length};
}

}  // namespace

cairo_surface_t* SurfaceMemory::createArgb32(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const long bytes = static_cast<long>(stride) * height;
    if (width < 1 || height < 1 || stride < 0 || bytes < kMappedFrom)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const Mapping mapping = mapHuge(static_cast<std::size_t>(bytes));
    if (!mapping.start) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(mapping.start), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* owned = new Mapping(mapping);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kMappingKey, owned, unmap) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        unmap(owned);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}  // namespace gfx
