#pragma once

#include "Platform/graphics/TextMeasurer.h"

namespace gfx {

// Every character (code point) advances half the font size; lines are 1.2 sizes high.
class FixedTextMeasurer final : public TextMeasurer {
  public:
    double width(const std::string& utf8, const Font& font) const override;
    double lineHeight(const Font& font) const override { return font.size * 1.2; }
    double ascent(const Font& font) const override { return font.size; }
};

}  // namespace gfx
