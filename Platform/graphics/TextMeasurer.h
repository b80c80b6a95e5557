#pragma once

#include <string>

#include "Platform/graphics/Font.h"

namespace gfx {

// How wide text is and how high its lines are. The product measures with the fonts it draws with;
// tests install a measurer with fixed advances so that layouts do not depend on font files.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual double width(const std::string& utf8, const Font& font) const = 0;
    virtual double lineHeight(const Font& font) const = 0;
    // Distance from the top of a line to its baseline.
    virtual double ascent(const Font& font) const = 0;
};

// The process-wide measurer (cairo with the fonts the program draws with, its answers kept,
// unless one was installed).
TextMeasurer& textMeasurer();
// Installs a measurer kept by the caller; nullptr restores the cairo one.
void setTextMeasurer(TextMeasurer* measurer);

}  // namespace gfx
