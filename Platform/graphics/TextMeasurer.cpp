/*
 * Hands out one process-wide measurer: the installed one if set, otherwise a cache around cairo,
 * built on first use and kept until exit.
 */
#include "Platform/graphics/TextMeasurer.h"

#include "Platform/graphics/CachingTextMeasurer.h"
#include "Platform/graphics/CairoTextMeasurer.h"

namespace gfx {
namespace {

TextMeasurer* installed = nullptr;

}  // namespace

TextMeasurer& textMeasurer() {
    if (installed) return *installed;
    static CairoTextMeasurer cairoMeasurer;
    static CachingTextMeasurer cachedCairo(cairoMeasurer);
    return cachedCairo;
}

void setTextMeasurer(TextMeasurer* measurer) {
    installed = measurer;
}

}  // namespace gfx
