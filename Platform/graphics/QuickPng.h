#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/CairoHandles.h"

namespace gfx {

// PNG bytes made for speed rather than size: the browser display sends pictures of the window
// at every change, and the program writes one at each start. The rows are filtered against
// the row above and deflated with zlib's run-length strategy, which takes the window's pictures
// to a tenth of their bytes or less for a few times the cost of storing them: less than the
// kernel's copying of the stored bytes and the browser's decoding of them. Three bytes a pixel
// where every pixel is opaque, else four with the alpha.
class QuickPng {
  public:
    // The rectangle of an ARGB32 surface (in pixels, inside it), with its alpha where a pixel
    // is not opaque; nullopt for another format or an empty rectangle.
    static std::optional<std::string> ofRegion(cairo_surface_t* surface, int x, int y, int width,
                                               int height);
    // The same of premultiplied ARGB32 rows in memory (`rowBytes` apart), which no other thread
    // writes meanwhile: a picture kept for a while can be encoded on any thread.
    static std::optional<std::string> ofPixels(const unsigned char* data, int rowBytes, int x,
                                               int y, int width, int height);
};

}  // namespace gfx
