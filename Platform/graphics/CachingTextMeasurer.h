#pragma once

#include <string>
#include <unordered_map>

#include "Platform/graphics/TextMeasurer.h"

namespace gfx {

// Remembers what another measurer answered. Laying out wrapped text measures many prefixes of
// the same texts, and tables measure the same rows on every reload; measuring with the font
// files costs far more than a look-up. Not thread-safe, like the measurers it wraps.
class CachingTextMeasurer final : public TextMeasurer {
  public:
    explicit CachingTextMeasurer(const TextMeasurer& measured) : measured_(measured) {}

    double width(const std::string& utf8, const Font& font) const override;
    double lineHeight(const Font& font) const override;
    double ascent(const Font& font) const override;

  private:
    // Texts kept before the widths are forgotten all at once.
    static constexpr size_t kKeptWidths = 16384;

    const TextMeasurer& measured_;
    mutable std::unordered_map<std::string, double> widths_;
    mutable std::unordered_map<std::string, double> lineHeights_;
    mutable std::unordered_map<std::string, double> ascents_;
};

}  // namespace gfx
