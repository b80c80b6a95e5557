/*
 * Answers text measurements from maps and asks the wrapped measurer only on a miss. Widths are
 * keyed by font and text and are bounded in number; line heights and ascents are keyed by font
 * alone and kept.
 */
#include "Platform/graphics/CachingTextMeasurer.h"

#include <cstring>

namespace gfx {
namespace {

// The font's bytes: a key part that tells every size and style apart.
std::string cachingMeasurerFontKey(const Font& font) {
    // The font part has a fixed length, so text appended to it cannot be mistaken for part of the
    // font.
    std::string key(sizeof font.size + 1, '\0');
    std::memcpy(key.data(), &font.size, sizeof font.size);
    key.back() = static_cast<char>((font.bold ? 1 : 0) | (font.italic ? 2 : 0));
    return key;
}

}  // namespace

double CachingTextMeasurer::width(const std::string& utf8, const Font& font) const {
    if (utf8.empty()) return measured_.width(utf8, font);
    std::string key = cachingMeasurerFontKey(font) + utf8;
    if (auto known = widths_.find(key); known != widths_.end()) return known->second;
    // Clearing before the insertion keeps the map at kKeptWidths entries or fewer.
    if (widths_.size() >= kKeptWidths) widths_.clear();
    const double w = measured_.width(utf8, font);
    widths_.emplace(std::move(key), w);
    return w;
}

double CachingTextMeasurer::lineHeight(const Font& font) const {
    auto [it, added] = lineHeights_.try_emplace(cachingMeasurerFontKey(font), 0.0);
    if (added) it->second = measured_.lineHeight(font);
    return it->second;
}

double CachingTextMeasurer::ascent(const Font& font) const {
    auto [it, added] = ascents_.try_emplace(cachingMeasurerFontKey(font), 0.0);
    if (added) it->second = measured_.ascent(font);
    return it->second;
}

}  // namespace gfx
