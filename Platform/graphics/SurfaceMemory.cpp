#include "Platform/graphics/SurfaceMemory.h"

#include <cairo.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace gfx {
namespace {

struct Mapping {
    void* start;
    std::size_t length;
};

const cairo_user_data_key_t kMappingKey{};

// Memory that no surface uses (a kept bitmap, the end of a mapping past the pixels) is poisoned
// for the address sanitizer, which would have caught a use after free of cairo's own bitmaps.
void unmapWhole(const Mapping& mapping) {
    ASAN_UNPOISON_MEMORY_REGION(mapping.start, mapping.length);
    munmap(mapping.start, mapping.length);
}

// Bitmaps given back, kept for the next of the same length: a fresh mapping is cleared by the
// kernel and, on a virtual machine, backed anew by the host, which cost a program that makes
// window-sized bitmaps again and again (the display's pictures) several times the clearing of
// one it already holds.
struct Kept {
    static constexpr std::size_t kMaxBytes = 32 * 1024 * 1024;
    std::mutex mutex;
    std::vector<Mapping> mappings;
    std::size_t bytes = 0;
};

Kept& kept() {
    // Never destroyed: a picture may outlive every static object.
    static Kept* shared = new Kept;
    return *shared;
}

std::size_t mappingLength(std::size_t bytes) {
    const auto huge = static_cast<std::size_t>(SurfaceMemory::kHugePage);
    return (bytes + huge - 1) / huge * huge;
}

// A kept mapping of that length, or a null start.
Mapping takeKept(std::size_t length) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    const auto found = std::find_if(k.mappings.begin(), k.mappings.end(),
                                    [&](const Mapping& m) { return m.length == length; });
    if (found == k.mappings.end()) return {nullptr, 0};
    const Mapping mapping = *found;
    k.mappings.erase(found);
    k.bytes -= length;
    ASAN_UNPOISON_MEMORY_REGION(mapping.start, mapping.length);
    return mapping;
}

// The bitmap given back is kept; the longest-kept go first when the room is short, so that a
// size made again and again (a window's) is kept whatever other sizes filled the room before.
void giveBack(void* data) {
    const Mapping mapping = *static_cast<Mapping*>(data);
    delete static_cast<Mapping*>(data);
    if (mapping.length > Kept::kMaxBytes) {
        unmapWhole(mapping);
        return;
    }
    std::vector<Mapping> dropped;
    {
        Kept& k = kept();
        std::lock_guard lock(k.mutex);
        while (k.bytes + mapping.length > Kept::kMaxBytes) {
            dropped.push_back(k.mappings.front());
            k.bytes -= k.mappings.front().length;
            k.mappings.erase(k.mappings.begin());
        }
        ASAN_POISON_MEMORY_REGION(mapping.start, mapping.length);
        k.mappings.push_back(mapping);
        k.bytes += mapping.length;
    }
    for (const Mapping& m : dropped) unmapWhole(m);
}

// An anonymous mapping of `length` bytes (whole huge pages) at a huge page's boundary, filled
// in now; a null start when the kernel has no room.
Mapping mapHuge(std::size_t length) {
    const auto huge = static_cast<std::size_t>(SurfaceMemory::kHugePage);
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

void SurfaceMemory::reserve(int width, int height, int count) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const long bytes = static_cast<long>(stride) * height;
    if (width < 1 || height < 1 || stride < 0 || bytes < kMappedFrom) return;
    const std::size_t length = mappingLength(static_cast<std::size_t>(bytes));
    for (int i = 0; i < count; ++i) {
        {
            Kept& k = kept();
            std::lock_guard lock(k.mutex);
            if (k.bytes + length > Kept::kMaxBytes) return;
        }
        const Mapping mapping = mapHuge(length);
        if (!mapping.start) return;
        giveBack(new Mapping(mapping));
    }
}

cairo_surface_t* SurfaceMemory::createArgb32(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const long bytes = static_cast<long>(stride) * height;
    if (width < 1 || height < 1 || stride < 0 || bytes < kMappedFrom)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const std::size_t length = mappingLength(static_cast<std::size_t>(bytes));
    Mapping mapping = takeKept(length);
    if (mapping.start)
        std::memset(mapping.start, 0, static_cast<std::size_t>(bytes));
    else
        mapping = mapHuge(length);
    if (!mapping.start) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(mapping.start) + bytes,
                              mapping.length - static_cast<std::size_t>(bytes));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(mapping.start), CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* owned = new Mapping(mapping);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kMappingKey, owned, giveBack) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        giveBack(owned);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}  // namespace gfx
