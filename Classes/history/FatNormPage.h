#pragma once

#include <array>
#include <string>

namespace gfx {
class TextMeasurer;
}

// The page under a body-fat result: the seven norm categories of the person's sex and age with
// the person's own highlighted, and a bar of the norm ranges marking the percentage. The bar is
// a picture kept in the user file's temporary folder and reused for the same age, gender and
// percentage.
class FatNormPage {
  public:
    struct Env {
        // Where the bar pictures are kept.
        std::string tmpFolder;
        double windowWidth = 320;
        double scale = 1;
        bool darkScheme = false;
        // Measures the bar's labels; null: the process-wide measurer.
        const gfx::TextMeasurer* measurer = nullptr;
    };
    static constexpr double kBarHeight = 55;

    FatNormPage() = delete;

    // The filled "fatNorms" template; gender 1 female, any other male. The bounds are the
    // calculators' norms for the gender and age.
    static std::string fatNormHtmlForAge(int age, int gender, double fatPcnt, const Env& env);
    // The same with the seven ascending bounds given.
    static std::string fatNormHtml(int age, int gender, double fatPcnt,
                                   const std::array<double, 7>& bounds, const Env& env);
    // The category of the percentage among the bounds: 0 below the first, then the first
    // bound it does not pass.
    static int categoryOf(double fatPcnt, const std::array<double, 7>& bounds);
    // The bar's scale end: the first of 35, 40, ..., 95 above the percentage and not below the
    // last bound; else 100.
    static int axisMax(double fatPcnt, double lastBound);
    // A label's left edge: centred on its value, but within the bar's width and never left of
    // its start.
    static double labelLeft(double valueX, double textWidth, double barWidth);
    static std::string barPicturePath(int age, int gender, double fatPcnt, const Env& env);
    // Draws the bar into the file; false when it could not be written.
    static bool writeBarPicture(const std::string& path, int gender, double fatPcnt,
                                const std::array<double, 7>& bounds, const Env& env);
};
