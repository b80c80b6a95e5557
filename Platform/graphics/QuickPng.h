#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/CairoHandles.h"

namespace gfx {

// PNG bytes made for speed rather than size: the browser display sends pictures of the window
// at every change, and the program writes one at each start. The rows are filtered against
// the row above (the window's backgrounds change little from one row to the next, its flat
// parts not at all) and deflated. Three bytes a pixel where every pixel is opaque, else four
// with the alpha.
class QuickPng {
  public:
    enum class Effort {
        // The rows deflated whole by libdeflate at its fastest level: a seventh of the pixels'
        // bytes or less, at about 20 instructions a byte. For a picture that someone waits
        // for: the start's snapshot, the display's pictures and patches, which a page fetches
        // over the machine's own loopback (a screen never seen: 439 KB against 363 KB
        // Compact, in three quarters of the CPU time).
        Fast,
        // libdeflate at a middle level, whose search finds more of what repeats along and
        // across rows (the theme's diagonal stripes): as small as zlib's default level, for
        // about twice Fast's CPU. For pictures kept or sent over a slower way.
        Compact,
    };

    // The rectangle of an ARGB32 surface (in pixels, inside it), with its alpha where a pixel
    // is not opaque, deflated fast; nullopt for another format or an empty rectangle.
    static std::optional<std::string> ofRegion(cairo_surface_t* surface, int x, int y, int width,
                                               int height);
    // The same of premultiplied ARGB32 rows in memory (`rowBytes` apart), which no other thread
    // writes meanwhile: a picture kept for a while can be encoded on any thread.
    static std::optional<std::string> ofPixels(const unsigned char* data, int rowBytes, int x,
                                               int y, int width, int height, Effort effort);
};

}  // namespace gfx
