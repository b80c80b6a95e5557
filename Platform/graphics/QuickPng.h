#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/CairoHandles.h"

namespace gfx {

// PNG bytes made for speed rather than size: the browser display sends a picture of the window
// at every change over the loopback, where deflating hard costs far more than the larger bytes.
// Fastest deflate, no row filters, three bytes a pixel.
class QuickPng {
  public:
    // An opaque ARGB32 surface as PNG bytes. nullopt when a pixel is not opaque (the caller
    // encodes it with its alpha another way) or when encoding failed.
    static std::optional<std::string> ofOpaque(cairo_surface_t* surface);
};

}  // namespace gfx
