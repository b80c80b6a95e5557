#pragma once

#include "Platform/graphics/CairoHandles.h"

namespace gfx {

// Where the pixels of a transparent ARGB32 image surface come from. A window-sized bitmap is
// written whole soon after it is made (a snapshot, a decoded background picture); faulted in a
// small page at a time it cost a start more than drawing into it. A large one is therefore
// mapped in huge pages, which the kernel clears up front; when its surface goes, it is kept
// (up to a bound) for the next bitmap of its size.
class SurfaceMemory {
  public:
    // Bitmaps from this size up take the mapping; smaller ones come from cairo as usual.
    static constexpr long kMappedFrom = 512 * 1024;
    static constexpr long kHugePage = 2 * 1024 * 1024;

    // A new surface of width x height pixels, all transparent; an error surface, as cairo's
    // own, when it cannot be made.
    static cairo_surface_t* createArgb32(int width, int height);
    // Maps and clears the memory of `count` bitmaps of width x height pixels ahead and keeps it
    // for the next ones of that size (as many as the bound holds): off the thread that will
    // wait for them, the kernel's clearing of fresh pages costs it nothing.
    static void reserve(int width, int height, int count);
};

}  // namespace gfx
