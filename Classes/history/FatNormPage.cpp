/*
 * Fills an HTML template with the norm categories and points it to a bar picture, drawn to a PNG
 * when no file of that name exists yet. The same seven ascending bounds drive both halves:
 * categoryOf picks the category to highlight and writeBarPicture places its colours by them.
 * barWidth serves both the drawing and the image tag, so the two agree on the size. axisMax fixes
 * the scale before drawing starts, because gradient, marker, ticks and labels are all positioned
 * from it.
 */
#include "Classes/history/FatNormPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Classes/calc/FatNorms.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/GradientStop.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"

namespace {

constexpr std::array<const char*, 7> kCategories{"A", "L", "E", "G", "F", "P", "VP"};
constexpr double kLabelFontSize = 12;
constexpr double kWideScreen = 414;

// Puts fatP99 in front of the calculators' other bounds, shifting those up by one. The array has
// seven places and the index is not checked, so fatBounds may hold at most six values.
std::array<double, 7> boundsOf(int gender, int age) {
    const auto cooper = FatNorms::cooperBoundsForGender(gender == 0 ? 0 : 1, age);
    std::array<double, 7> b{};
    b[0] = cooper.fatP99;
    for (size_t k = 0; k < cooper.fatBounds.size(); ++k) b[k + 1] = cooper.fatBounds[k];
    return b;
}

// Whole points, because the image tag prints the width as an integer: a window of 320 gives 290.
double barWidth(const FatNormPage::Env& env) {
    return std::trunc(env.windowWidth - 30);
}

gfx::Color rgb(int r, int g, int b) {
    return gfx::Color::rgb255(r, g, b);
}

}  // namespace

// A percentage equal to a bound belongs to the category that the bound closes, except at b[0],
// which already counts as category 1. With bounds 5, 10, 15, 20, 25, 30, 35 a value of 12 passes
// b[1] = 10 and stops at b[2] = 15, so k is 1 and the result 2.
int FatNormPage::categoryOf(double fatPcnt, const std::array<double, 7>& b) {
    if (fatPcnt < b[0]) return 0;
    for (int k = 0; k <= 5; ++k)
        if (b[static_cast<size_t>(k) + 1] >= fatPcnt) return k + 1;
    // Above the last bound: still the last category.
    return 6;
}

int FatNormPage::axisMax(double fatPcnt, double lastBound) {
    // The end must be strictly above the percentage but may equal the last bound: 34 with a last
    // bound of 35 gives 35, while 35 itself moves on to 40.
    for (int m = 35; m <= 95; m += 5)
        if (m > fatPcnt && m >= lastBound) return m;
    return 100;
}

std::string FatNormPage::barPicturePath(int age, int gender, double fatPcnt, const Env& env) {
    char name[64];
    // The name is the key under which a picture is reused: age 30, gender 1 and 20.5 percent give
    // "fnc30120.50.png". Percentages that agree to two decimals share one picture.
    std::snprintf(name, sizeof name, "fnc%d%d%.2f.png", age, gender, fatPcnt);
    return (std::filesystem::path(env.tmpFolder) / name).string();
}

std::string FatNormPage::fatNormHtmlForAge(int age, int gender, double fatPcnt, const Env& env) {
    return fatNormHtml(age, gender, fatPcnt, boundsOf(gender, age), env);
}

std::string FatNormPage::fatNormHtml(int age, int gender, double fatPcnt,
                                     const std::array<double, 7>& bounds, const Env& env) {
    std::string html;
    html.reserve(256);
    KVHtmlRes::addTextRes("fatNorms", "html", html);
    KVHtmlRes::replaceAll(html, "%AGE%", std::to_string(age));
    KVHtmlRes::replaceAll(html, "%GENDER%", fnd::localized(gender == 1 ? "msrFemale" : "msrMale"));
    const int user = categoryOf(fatPcnt, bounds);
    for (int i = 0; i < static_cast<int>(kCategories.size()); ++i) {
        const std::string name = kCategories[static_cast<size_t>(i)];
        const bool mine = i == user;
        KVHtmlRes::replaceAll(html, "%IMG_NORM_" + name + "%",
                              "<img src='WPicFat" + name + (mine ? "1" : "0") + ".png'>");
        KVHtmlRes::replaceAll(html, "%CLS_NORM_" + name + "%", mine ? "legend1" : "legend0");
    }
    const std::string path = barPicturePath(age, gender, fatPcnt, env);
    std::error_code error;
    // With the error code the test reports a failure instead of throwing, and a failed test counts
    // as no file, so the bar is drawn again.
    if (!std::filesystem::exists(path, error)) writeBarPicture(path, gender, fatPcnt, bounds, env);
    char size[64];
    std::snprintf(size, sizeof size, " width=%d height=%d>", static_cast<int>(barWidth(env)),
                  static_cast<int>(kBarHeight));
    KVHtmlRes::replaceAll(html, "%IMG_NORMS_COOPER%",
                          "<img src='" + KVUtils::urlOfPath(path) + "'" + size);
    return html;
}

double FatNormPage::labelLeft(double valueX, double textWidth, double barWidth) {
    // On a bar of 290, a label 24 wide for a value at 285 would start at 273 and end at 297, so it
    // moves back to 266. The clamp to 0 comes last, so a label wider than the bar starts at its
    // left edge.
    double left = std::round(valueX) - std::round(textWidth / 2);
    if (left + textWidth > barWidth) left = barWidth - textWidth;
    return std::max(0.0, left);
}

bool FatNormPage::writeBarPicture(const std::string& path, int gender, double fatPcnt,
                                  const std::array<double, 7>& b, const Env& env) {
    const double w = barWidth(env);
    // Keeps the scale below positive, as 15 points of the width are margins.
    if (w <= 20) return false;
    const double h = kBarHeight;
    const int m = axisMax(fatPcnt, b[6]);
    // Value 0 lies at x = 5 and the scale end at w - 10. With w = 290 and m = 40 a percent is
    // 6.875 points, so 20 percent lies at 142.5.
    const double f = (w - 15) / m;
    auto xOf = [f](double v) { return 5 + v * f; };
    // The drawing is described with y upwards from the bottom edge.
    auto pt = [h](double x, double y) { return gfx::Point{x, h - y}; };

    gfx::Canvas c({w, h}, env.scale);
    c.save();
    c.setAntialias(true);
    // Limits the gradient to the top 31 points. The restore after it lifts the clip, without which
    // the ticks and labels further down would be cut off.
    c.clipToRect({5, h - 24 - 31, w - 15, 31});
    const double md = m;
    const double white = (gender == 0 ? 2 : 7) / md;
    // Positions are fractions of the scale. Inner bounds get a stop 0.03 to either side, so
    // colours blend around the bound and stay flat between: on a scale to 40, a bound at 20 blends
    // from 18.8 to 21.2 percent.
    const std::vector<gfx::GradientStop> stops{
        {0, gfx::Color::white()},
        {white, gfx::Color::white()},
        {b[0] / md, rgb(113, 207, 235)},
        {b[1] / md - 0.03, rgb(113, 207, 235)},
        {b[1] / md + 0.03, rgb(49, 188, 173)},
        {b[2] / md - 0.03, rgb(49, 188, 173)},
        {b[2] / md + 0.03, rgb(127, 181, 57)},
        {b[3] / md - 0.03, rgb(127, 181, 57)},
        {b[3] / md + 0.03, rgb(255, 195, 78)},
        {b[4] / md - 0.03, rgb(255, 195, 78)},
        {b[4] / md + 0.03, rgb(240, 64, 61)},
        {b[5] / md - 0.03, rgb(240, 64, 61)},
        {b[5] / md + 0.03, rgb(164, 65, 24)},
        {b[6] / md, rgb(164, 65, 24)},
        {1, rgb(88, 71, 66)},
    };
    c.drawLinearGradient({5, 0}, {w - 10, 0}, stops);
    c.restore();

    const double x = std::round(xOf(fatPcnt));
    c.setAntialias(true);
    // A translucent white shape goes under the dark line, so that the marker stands out from light
    // and dark colours alike.
    c.setFillColor(gfx::Color::white().withAlpha(0.6));
    c.beginPath();
    c.moveTo(pt(x, 24.5));
    c.lineTo(pt(x + 1, 25.5));
    c.lineTo(pt(x + 1, 53.5));
    c.lineTo(pt(x, 54.5));
    c.lineTo(pt(x - 1, 53.5));
    c.lineTo(pt(x - 1, 25.5));
    c.closePath();
    c.fillPath();
    c.setAntialias(false);
    c.setStrokeColor(gfx::Color::black().withAlpha(0.6));
    c.setLineWidth(1);
    c.beginPath();
    c.moveTo(pt(x, 25.5));
    c.lineTo(pt(x, 53.5));
    c.strokePath();

    c.setStrokeColor(gfx::Color::grey(0.5));
    auto tick = [&](int v, double bottom, double width) {
        // Ticks hang down from y = 20, reaching lowest at the tens, and do not pass the gradient's
        // right end.
        const double tx = std::min(w - 10, std::round(xOf(v)));
        c.setLineWidth(width);
        c.beginPath();
        c.moveTo(pt(tx, 20));
        c.lineTo(pt(tx, bottom));
        c.strokePath();
    };
    for (int v = 0; v <= m; v += 10) tick(v, 15, 1.5);
    for (int v = 5; v <= m; v += 10) tick(v, 17, 1);
    // Single-percent ticks need room: in a window of 320 they are 6.875 points apart on a scale to
    // 40, but would be about 4.6 apart on one to 60.
    if (env.windowWidth >= kWideScreen || m <= 40)
        for (int v = 1; v <= m; ++v) tick(v, 18.5, 1);

    c.setAntialias(true);
    const gfx::Font font = gfx::Font::system(kLabelFontSize);
    const gfx::Color ink = gfx::Color::grey(env.darkScheme ? 0.75 : 0.3);
    const gfx::TextMeasurer& measurer = env.measurer ? *env.measurer : gfx::textMeasurer();
    for (int v = 0; v <= m; v += 5) {
        const std::string text = v == m ? std::to_string(v) + "%" : std::to_string(v);
        const double t = std::min(100.0, measurer.width(text, font));
        const double left = labelLeft(xOf(v), t, w);
        // The baseline 3 points above the bottom edge, where the canvas puts it.
        c.drawText(text, {left, h - 3 - gfx::textMeasurer().ascent(font)}, font, ink);
    }
    auto image = c.makeImage();
    return image && image->writePng(path);
}
