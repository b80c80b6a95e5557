#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/CairoHandles.h"

namespace gfx {

// PNG bytes made for speed rather than size: the browser display sends pictures of the window
// at every change. The rows are filtered against the row above and deflated with zlib's
// run-length strategy, which costs a few times what storing them does and takes the window's
// pictures to a tenth of their bytes or less (the kernel's copying and the browser's decoding
// of the bytes stored cost more): three bytes a pixel where every pixel is opaque, else four
// with the alpha.
class QuickPng {
  public:
    // The rectangle of an ARGB32 surface (in pixels, inside it), with its alpha where a pixel
    // is not opaque; nullopt for another format or an empty rectangle. Not `deflated`, the rows
    // are stored: for a file written once and seldom read, where deflating costs more than
    // writing the larger bytes.
    static std::optional<std::string> ofRegion(cairo_surface_t* surface, int x, int y, int width,
                                               int height, bool deflated = true);
    // The same of premultiplied ARGB32 rows in memory (`rowBytes` apart), which no other thread
    // writes meanwhile: a picture kept for a while can be encoded on any thread.
    static std::optional<std::string> ofPixels(const unsigned char* data, int rowBytes, int x,
                                               int y, int width, int height,
                                               bool deflated = true);
};

}  // namespace gfx
