#include "Platform/graphics/CairoFont.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>

namespace gfx {

namespace {

// The folders of the program's two families, as the system's font packages install them.
constexpr const char* kMainFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFallbackFolder = "/usr/share/fonts/opentype/ipaexfont-gothic";

// Where those folders are, fontconfig is given a configuration of them alone, read from their
// caches: the system's configuration is dozens of XML files, and parsing them is a sixth of a
// start. What it does for these families is kept: a face without a bold or slanted style of
// its own (IPAexGothic) is emboldened or slanted. Elsewhere the system's configuration serves.
void useProgramFonts() {
    static const bool done = [] {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(kMainFolder) / "DejaVuSans.ttf", ec))
            return false;
        std::string xml = std::string("<fontconfig><dir>") + kMainFolder + "</dir>";
        if (std::filesystem::is_directory(kFallbackFolder, ec))
            xml += std::string("<dir>") + kFallbackFolder + "</dir>";
        xml +=
            "<cachedir>/var/cache/fontconfig</cachedir>"
            "<match target=\"font\">"
            "<test name=\"weight\" compare=\"less_eq\"><const>medium</const></test>"
            "<test target=\"pattern\" name=\"weight\" compare=\"more_eq\"><const>bold</const>"
            "</test>"
            "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit>"
            "<edit name=\"weight\" mode=\"assign\"><const>bold</const></edit></match>"
            "<match target=\"font\">"
            "<test name=\"slant\"><const>roman</const></test>"
            "<test target=\"pattern\" name=\"slant\" compare=\"not_eq\"><const>roman</const>"
            "</test>"
            "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix>"
            "<double>1</double><double>0.2</double><double>0</double><double>1</double>"
            "</matrix></times></edit>"
            "<edit name=\"slant\" mode=\"assign\"><const>oblique</const></edit>"
            "<edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit></match>"
            "</fontconfig>";
        FcConfig* config = FcConfigCreate();
        if (!config) return false;
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                            FcTrue) ||
            !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
            FcConfigDestroy(config);
            return false;
        }
        // The current configuration holds its own reference now.
        FcConfigDestroy(config);
        return true;
    }();
    (void)done;
}

// Glyph advances as the font gives them, not rounded to the pixels of one scale: a text measured
// in points takes the same room when drawn at two or three pixels a point.
const cairo_font_options_t* exactMetrics() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        return o;
    }();
    return options;
}

}  // namespace

void selectCairoFont(cairo_t* cr, const Font& font, FontFamily family) {
    useProgramFonts();
    cairo_set_font_options(cr, exactMetrics());
    cairo_select_font_face(cr, family == FontFamily::Main ? "DejaVu Sans" : "IPAexGothic",
                           font.italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
}

}  // namespace gfx

// fontconfig keeps its caches for the life of the process; leak checking in sanitized builds
// should not report them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
