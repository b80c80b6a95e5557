/*
 * A text measurer that owns the cairo context it measures with.
 */
#pragma once

#include <cairo.h>

#include "Platform/graphics/TextMeasurer.h"

namespace gfx {

class CairoTextMeasurer final : public TextMeasurer {
  public:
    CairoTextMeasurer();
    ~CairoTextMeasurer() override;
    // A copy would destroy the same two handles a second time.
    CairoTextMeasurer(const CairoTextMeasurer&) = delete;
    CairoTextMeasurer& operator=(const CairoTextMeasurer&) = delete;

    double width(const std::string& utf8, const Font& font) const override;
    double lineHeight(const Font& font) const override;
    double ascent(const Font& font) const override;

  private:
    // Declared before cr_, which is created from it during initialization.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace gfx
