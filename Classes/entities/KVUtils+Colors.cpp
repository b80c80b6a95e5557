/*
 * Converts colours between hex text, packed RGB numbers and gfx::Color, and draws tinted or
 * one-colour images with cairo. Hex parsing picks the digit positions by the length of the text
 * and leaves each component to colorComponentFrom. The drawing methods share one pattern: create a
 * surface, draw through a context, destroy the context, flush, then hand the surface to a new
 * gfx::Image without destroying it here.
 */
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Classes/entities/KVUtils.h"
#include "Platform/foundation/Log.h"
#include "Platform/graphics/Image.h"

namespace {

// The blend mode number is the index into the table, so the order of the entries is the mapping
// itself: 1 gives multiply, 16 clear, 27 add. An entry moved or left out shifts the meaning of
// those after it.
cairo_operator_t cairoOperator(int blendMode) {
    static constexpr cairo_operator_t kOperators[] = {
        CAIRO_OPERATOR_OVER,
        CAIRO_OPERATOR_MULTIPLY,
        CAIRO_OPERATOR_SCREEN,
        CAIRO_OPERATOR_OVERLAY,
        CAIRO_OPERATOR_DARKEN,
        CAIRO_OPERATOR_LIGHTEN,
        CAIRO_OPERATOR_COLOR_DODGE,
        CAIRO_OPERATOR_COLOR_BURN,
        CAIRO_OPERATOR_SOFT_LIGHT,
        CAIRO_OPERATOR_HARD_LIGHT,
        CAIRO_OPERATOR_DIFFERENCE,
        CAIRO_OPERATOR_EXCLUSION,
        CAIRO_OPERATOR_HSL_HUE,
        CAIRO_OPERATOR_HSL_SATURATION,
        CAIRO_OPERATOR_HSL_COLOR,
        CAIRO_OPERATOR_HSL_LUMINOSITY,
        CAIRO_OPERATOR_CLEAR,
        CAIRO_OPERATOR_SOURCE,
        CAIRO_OPERATOR_IN,
        CAIRO_OPERATOR_OUT,
        CAIRO_OPERATOR_ATOP,
        CAIRO_OPERATOR_DEST_OVER,
        CAIRO_OPERATOR_DEST_IN,
        CAIRO_OPERATOR_DEST_OUT,
        CAIRO_OPERATOR_DEST_ATOP,
        CAIRO_OPERATOR_XOR,
        // plus-darker has no cairo operator; it draws as normal.
        CAIRO_OPERATOR_OVER,
        CAIRO_OPERATOR_ADD,
    };
    // Guards the table read; a number outside 0 to 27 draws as normal.
    if (blendMode < 0 || blendMode >= static_cast<int>(std::size(kOperators)))
        return CAIRO_OPERATOR_OVER;
    return kOperators[blendMode];
}

// Clamping comes before the cast because converting a negative double to an unsigned type is
// undefined. 0.5 becomes 127.5 and rounds away from zero to 128.
std::uint32_t component255(double v) {
    return static_cast<std::uint32_t>(
        std::round(static_cast<float>(std::clamp(v, 0.0, 1.0)) * 255.0f));
}

}  // namespace

std::uint32_t KVUtils::clrToRgbHex(const gfx::Color& color) {
    if (color.pattern) return 0;
    // Red 1, green 0.5 and blue 0 give 0xFF8000.
    return component255(color.red) << 16 | component255(color.green) << 8 |
           component255(color.blue);
}

double KVUtils::colorComponentFrom(std::string_view hex, size_t start, size_t length) {
    // substr throws when its start lies past the end; the limit yields an empty part instead,
    // which reads as 0.
    std::string part(hex.substr(std::min(start, hex.size()), length));
    // "8" becomes "88", that is 136 / 255 or about 0.53. Without the doubling "F" would give 15 /
    // 255 rather than full strength.
    if (length != 2) part += part;
    unsigned value = 0;
    for (char c : part) {
        // Reading stops at the first character that is not a hex digit and keeps what came before:
        // "1G" gives 1 / 255.
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        value = value * 16 +
                static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                          ? c - '0'
                                          : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    return value / 255.0;
}

gfx::Color KVUtils::colorWithHexString(std::string_view text) {
    std::string hex;
    for (char c : text)
        if (c != '#') hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // With every "#" already dropped, the number of characters left selects the form.
    switch (hex.size()) {
        case 3:
            return gfx::Color::rgb(colorComponentFrom(hex, 0, 1), colorComponentFrom(hex, 1, 1),
                                   colorComponentFrom(hex, 2, 1));
        case 4:
            // Alpha comes first in the text but last in the call: "#8F00" is red at alpha 136 /
            // 255.
            return gfx::Color::rgb(colorComponentFrom(hex, 1, 1), colorComponentFrom(hex, 2, 1),
                                   colorComponentFrom(hex, 3, 1), colorComponentFrom(hex, 0, 1));
        case 6:
            return gfx::Color::rgb(colorComponentFrom(hex, 0, 2), colorComponentFrom(hex, 2, 2),
                                   colorComponentFrom(hex, 4, 2));
        case 8:
            // The same shift by one component, here two digits wide: "#80FF0000" is red at alpha
            // 128 / 255.
            return gfx::Color::rgb(colorComponentFrom(hex, 2, 2), colorComponentFrom(hex, 4, 2),
                                   colorComponentFrom(hex, 6, 2), colorComponentFrom(hex, 0, 2));
        default:
            fnd::logMessage("Color value " + std::string(text) +
                            " is invalid.  It should be a hex value of the form #RBG, #ARGB, "
                            "#RRGGBB, or #AARRGGBB");
            return gfx::Color::black();
    }
}

std::shared_ptr<gfx::Image> KVUtils::colorizeImage(const gfx::Image& image, const gfx::Color& color,
                                                   int blendMode) {
    // Sized in pixels, so passing on the scale of the source image at the end keeps the size in
    // points.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight());
    cairo_t* cr = cairo_create(surface);
    // The colour only where the image is not transparent.
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // The image's alpha acts as the stencil, so a half-transparent pixel takes half of the colour.
    // This must run before the operator is set, or the blend mode would also apply to laying down
    // the colour.
    cairo_mask_surface(cr, image.surface(), 0, 0);
    cairo_set_operator(cr, cairoOperator(blendMode));
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_paint(cr);
    // The context holds its own reference to the surface, which is dropped here before the surface
    // is passed on.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::make_shared<gfx::Image>(surface, image.scale());
}

std::shared_ptr<gfx::Image> KVUtils::imageWithColor(const gfx::Color& color) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // SOURCE writes colour and alpha outright instead of blending them with what the pixel held.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return std::make_shared<gfx::Image>(surface, 1);
}
