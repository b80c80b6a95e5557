#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/CairoHandles.h"

namespace gfx {

// PNG bytes made for speed rather than size: the browser display sends pictures of the window
// at every change over the loopback, where deflating at all costs far more than the larger
// bytes. The rows are stored, not deflated: three bytes a pixel where every pixel is opaque,
// else four with the alpha.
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
