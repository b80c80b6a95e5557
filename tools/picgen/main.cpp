// Draws the interface pictures of the four colour schemes into a folder: themed button sets
// ("g1_" to "g4_"), the fixed buttons and boxes, table and navigation icons, and the built-in
// window backgrounds, and the segment pictures of the list headers and bars. Usage: kv_picgen
// <output folder> <stamp file>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"

using gfx::Canvas;
using gfx::Color;
using gfx::Point;
using gfx::Rect;

namespace {

std::filesystem::path gOut;
bool gFailed = false;

void save(const Canvas& canvas, const std::string& name) {
    if (!canvas.makeImage()->writePng((gOut / name).string())) {
        std::cerr << "kv_picgen: cannot write " << name << "\n";
        gFailed = true;
    }
}

Color mix(const Color& a, const Color& b, double t) {
    return Color::rgb(a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                      a.blue + (b.blue - a.blue) * t, a.alpha + (b.alpha - a.alpha) * t);
}

// A rounded button face with a top-to-bottom gradient and a darker rim.
void face(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius) {
    c.save();
    c.beginPath();
    c.addRoundedRect(r, radius);
    c.clipToPath();
    c.drawLinearGradient({r.x, r.y}, {r.x, r.y + r.height}, {{0, top}, {1, bottom}});
    c.restore();
    c.setStrokeColor(mix(bottom, Color::black(), 0.35));
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect({r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1}, radius);
    c.strokePath();
}

void button(const std::string& name, double w, double h, const Color& base, double radius) {
    Canvas c({w, h});
    face(c, {0, 0, w, h}, mix(base, Color::white(), 0.25), mix(base, Color::black(), 0.15), radius);
    save(c, name);
}

struct Scheme {
    Color accent;   // the scheme's main colour
    Color pressed;  // its pressed variant
};

// Accents of schemes 0 to 3: brown, blue, amber and the dark graphite scheme.
const Scheme kSchemes[4] = {
    {Color::rgb255(140, 70, 30), Color::rgb255(95, 45, 18)},
    {Color::rgb255(60, 90, 150), Color::rgb255(38, 58, 104)},
    {Color::rgb255(190, 120, 20), Color::rgb255(135, 82, 12)},
    {Color::rgb255(70, 70, 76), Color::rgb255(30, 30, 34)},
};
const Color kGreen = Color::rgb255(40, 150, 60);
const Color kRed = Color::rgb255(200, 40, 30);
const Color kGrey = Color::rgb255(150, 150, 156);

// A glyph drawn in a square picture.
enum class Glyph {
    Plus,
    Minus,
    Left,
    Right,
    Up,
    Down,
    Check,
    Gear,
    Disclosure,
    Reorder,
    RoundGo,
    Info
};

void glyph(const std::string& name, double size, Glyph g, const Color& colour,
           double weight = 2.5) {
    Canvas c({size, size});
    const double m = size / 2;
    const double a = size * 0.3;
    c.setStrokeColor(colour);
    c.setFillColor(colour);
    c.setLineWidth(weight);
    c.beginPath();
    switch (g) {
        case Glyph::Plus:
            c.moveTo({m - a, m}), c.lineTo({m + a, m}), c.moveTo({m, m - a}), c.lineTo({m, m + a});
            break;
        case Glyph::Minus:
            c.moveTo({m - a, m}), c.lineTo({m + a, m});
            break;
        case Glyph::Left:
            c.moveTo({m + a / 2, m - a}), c.lineTo({m - a / 2, m}), c.lineTo({m + a / 2, m + a});
            break;
        case Glyph::Right:
            c.moveTo({m - a / 2, m - a}), c.lineTo({m + a / 2, m}), c.lineTo({m - a / 2, m + a});
            break;
        case Glyph::Up:
            c.moveTo({m - a, m + a / 2}), c.lineTo({m, m - a / 2}), c.lineTo({m + a, m + a / 2});
            break;
        case Glyph::Down:
            c.moveTo({m - a, m - a / 2}), c.lineTo({m, m + a / 2}), c.lineTo({m + a, m - a / 2});
            break;
        case Glyph::Check:
            c.moveTo({m - a, m}), c.lineTo({m - a / 3, m + a * 0.7}),
                c.lineTo({m + a, m - a * 0.7});
            break;
        case Glyph::Disclosure:
            c.moveTo({m - a / 3, m - a / 1.5}), c.lineTo({m + a / 3, m}),
                c.lineTo({m - a / 3, m + a / 1.5});
            break;
        case Glyph::Reorder:
            for (double y : {m - a / 2, m, m + a / 2}) c.moveTo({m - a, y}), c.lineTo({m + a, y});
            break;
        case Glyph::Gear:
            for (int i = 0; i < 8; ++i) {
                const double t = i * M_PI / 4;
                c.moveTo({m + std::cos(t) * a * 0.6, m + std::sin(t) * a * 0.6});
                c.lineTo({m + std::cos(t) * a * 1.2, m + std::sin(t) * a * 1.2});
            }
            c.strokePath();
            c.beginPath();
            c.addArc({m, m}, a * 0.6, 0, 2 * M_PI, true);
            break;
        case Glyph::Info:
            c.addArc({m, m}, size * 0.42, 0, 2 * M_PI, true);
            c.strokePath();
            c.beginPath();
            c.moveTo({m, m - a / 6}), c.lineTo({m, m + a * 0.8});
            c.strokePath();
            c.beginPath();
            c.addArc({m, m - a * 0.6}, weight * 0.7, 0, 2 * M_PI, true);
            c.fillPath();
            c.beginPath();
            break;
        case Glyph::RoundGo:
            c.addArc({m, m}, size * 0.4, 0, 2 * M_PI, true);
            c.strokePath();
            c.beginPath();
            c.moveTo({m - a / 4, m - a / 2}), c.lineTo({m + a / 4, m}),
                c.lineTo({m - a / 4, m + a / 2});
            break;
    }
    c.strokePath();
    save(c, name);
}

// A box with rounded corners (grouped rows, tips, the wait box, the file number badge).
void box(const std::string& name, double w, double h, const Color& fill, const Color& rim,
         double radius) {
    Canvas c({w, h});
    c.setFillColor(fill);
    c.setStrokeColor(rim);
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, radius);
    c.fillAndStrokePath();
    save(c, name);
}

void background(const std::string& name, double w, double h, const Scheme& s, int variant) {
    Canvas c({w, h});
    const Color top = mix(s.accent, Color::white(), 0.35 + 0.05 * (variant % 4));
    const Color bottom = mix(s.pressed, Color::black(), 0.1 * (variant % 3));
    c.drawLinearGradient({0, 0}, {variant % 2 ? w : 0, h}, {{0, top}, {1, bottom}});
    // Soft diagonal bands so that the pictures of a scheme differ.
    c.setStrokeColor(Color::white().withAlpha(0.06));
    c.setLineWidth(18 + 6 * variant);
    for (double x = -h; x < w; x += 90 + 20 * variant) {
        c.beginPath();
        c.moveTo({x, h});
        c.lineTo({x + h, 0});
        c.strokePath();
    }
    auto jpeg = c.makeImage()->jpegData(0.85);
    std::ofstream out(gOut / name, std::ios::binary);
    if (!jpeg || !(out << *jpeg)) {
        std::cerr << "kv_picgen: cannot write " << name << "\n";
        gFailed = true;
    }
}

// The pictures of the home screen's main buttons, in the scheme's accent.
void homeIcons(const std::string& g, const Color& ink) {
    const double n = 30, m = n / 2;
    auto start = [&](double weight) {
        auto c = std::make_unique<Canvas>(gfx::Size{n, n});
        c->setStrokeColor(ink);
        c->setFillColor(ink);
        c->setLineWidth(weight);
        c->beginPath();
        return c;
    };
    auto star = [&](Canvas& c, double cx, double cy, double r) {
        for (int i = 0; i < 10; ++i) {
            const double t = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
            const Point p{cx + std::cos(t) * rr, cy + std::sin(t) * rr};
            i == 0 ? c.moveTo(p) : c.lineTo(p);
        }
        c.closePath();
        c.fillPath();
    };
    {  // favourite exercises: a star over a dumbbell bar
        auto c = start(3);
        c->moveTo({5, 24}), c->lineTo({25, 24}), c->moveTo({7, 20}), c->lineTo({7, 28});
        c->moveTo({23, 20}), c->lineTo({23, 28});
        c->strokePath();
        c->beginPath();
        star(*c, m, 10, 8);
        save(*c, g + "BPicExFavs.png");
    }
    {  // favourite routines: a star over list lines
        auto c = start(2.5);
        for (double y : {20.0, 25.0}) c->moveTo({5, y}), c->lineTo({25, y});
        c->strokePath();
        c->beginPath();
        star(*c, m, 9, 7.5);
        save(*c, g + "BPicWkFavs.png");
    }
    {  // body map: a figure
        auto c = start(3);
        c->addArc({m, 6}, 3.5, 0, 2 * M_PI, true);
        c->fillPath();
        c->beginPath();
        c->moveTo({m, 10}), c->lineTo({m, 20}), c->moveTo({7, 13}), c->lineTo({23, 13});
        c->moveTo({m, 20}), c->lineTo({9, 28}), c->moveTo({m, 20}), c->lineTo({21, 28});
        c->strokePath();
        save(*c, g + "BPicBodyMap.png");
    }
    {  // history: a clock
        auto c = start(2.5);
        c->addArc({m, m}, 11, 0, 2 * M_PI, true);
        c->moveTo({m, 8}), c->lineTo({m, m}), c->lineTo({21, 19});
        c->strokePath();
        save(*c, g + "BPicWkHist.png");
    }
    {  // measurements: a tape with marks
        auto c = start(2);
        c->addRect({3, 10, 24, 10});
        for (double x = 7; x < 26; x += 4)
            c->moveTo({x, 10}), c->lineTo({x, x == 15 ? 17.0 : 14.0});
        c->strokePath();
        save(*c, g + "BPicMs.png");
    }
    {  // tools: a wrench
        auto c = start(4);
        c->moveTo({8, 24}), c->lineTo({19, 13});
        c->strokePath();
        c->beginPath();
        c->setLineWidth(3);
        c->addArc({21, 10}, 5, M_PI * 0.9, M_PI * 2.6, true);
        c->strokePath();
        save(*c, g + "BPicTools.png");
    }
    {  // protein: a drop
        auto c = start(2);
        c->moveTo({m, 4});
        c->lineTo({22, 17});
        c->addArc({m, 19}, 7, -M_PI / 7, M_PI + M_PI / 7, true);
        c->closePath();
        c->fillPath();
        save(*c, g + "BPicProtein.png");
    }
}

void themedSet(int index) {
    const Scheme& s = kSchemes[index];
    const std::string g = "g" + std::to_string(index + 1) + "_";
    const Color dis = mix(s.accent, Color::grey(0.8), 0.7);
    const struct {
        const char* size;
        double height;
    } pages[] = {{"", 30}, {"Sml", 26}, {"L", 40}, {"XL", 50}};
    for (const auto& p : pages) {
        const std::string base = g + "BtnPg" + p.size;
        button(base + "Reg.png", 21, p.height, s.accent, 6);
        button(base + "Def.png", 21, p.height, kGreen, 6);
        button(base + "Down.png", 21, p.height, s.pressed, 6);
        button(base + "Dis.png", 21, p.height, dis, 6);
    }
    for (const char* part : {"", "L", "R"}) {
        const std::string base = g + "BtnMain" + part;
        button(base + ".png", 31, 44, mix(s.accent, Color::white(), 0.6), 8);
        button(base + "Down.png", 31, 44, s.accent, 8);
        button(base + "Dis.png", 31, 44, mix(s.accent, Color::grey(0.85), 0.85), 8);
    }
    button(g + "BtnBarReg.png", 21, 30, mix(s.accent, Color::white(), 0.55), 5);
    button(g + "BtnBarRegDown.png", 21, 30, s.pressed, 5);
    button(g + "BtnBarDef.png", 21, 30, kGreen, 5);
    button(g + "BtnBarDefDown.png", 21, 30, mix(kGreen, Color::black(), 0.3), 5);
    for (const char* state : {"", "Down", "Dis"}) {
        const Color base = std::string(state) == "Down"  ? s.pressed
                           : std::string(state) == "Dis" ? dis
                                                         : mix(s.accent, Color::white(), 0.55);
        Canvas c({31, 30});
        face(c, {8, 0, 23, 30}, mix(base, Color::white(), 0.25), base, 5);
        c.setFillColor(base);
        c.beginPath();
        c.moveTo({0, 15});
        c.lineTo({9, 1});
        c.lineTo({9, 29});
        c.closePath();
        c.fillPath();
        save(c, g + "BtnBarBack" + state + ".png");
    }
    button(g + "BtnSgm.png", 21, 21, mix(s.accent, Color::white(), 0.7), 5);
    button(g + "BtnSgmFwhite.png", 21, 21, Color::white(), 5);
    button(g + "BtnTblRed.png", 21, 30, kRed, 5);
    button(g + "BtnTblRedDown.png", 21, 30, mix(kRed, Color::black(), 0.3), 5);
    glyph(g + "NPicPlus.png", 30, Glyph::Plus, s.accent, 4);
    homeIcons(g, index == 3 ? Color::grey(0.15) : s.accent);
    glyph(g + "CCheck15.png", 15, Glyph::Check, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "BtnInfo.png", 24, Glyph::Info, index == 3 ? Color::white() : s.accent, 2);
    const int counts[4] = {6, 8, 4, 8};
    for (int n = 0; n < counts[index]; ++n) {
        const std::string base = g + "Bgnd" + std::to_string(n + 1);
        background(base + ".jpg", 320, 568, s, n);
        background(base + "-iPad.jpg", 768, 1024, s, n);
    }
}

void fixedSet() {
    for (const char* size : {"", "Sml", "L", "XL"}) {
        const double h = std::string(size) == ""      ? 30
                         : std::string(size) == "Sml" ? 26
                         : std::string(size) == "L"   ? 40
                                                      : 50;
        button(std::string("BtnPg") + size + "Red.png", 21, h, kRed, 6);
    }
    button("BtnBarRed.png", 21, 30, kRed, 5);
    button("BtnBarRedDown.png", 21, 30, mix(kRed, Color::black(), 0.3), 5);
    button("BtnBarName.png", 21, 30, Color::rgb255(60, 60, 66), 5);
    button("BtnBarNameDown.png", 21, 30, Color::rgb255(20, 20, 24), 5);
    button("BtnBarDis.png", 21, 30, Color::grey(0.75), 5);
    button("BtnEdt.png", 21, 21, Color::grey(0.96), 5);
    button("BtnSgmSwhite.png", 21, 21, Color::rgb255(80, 130, 220), 5);
    button("BtnSilverTab.png", 25, 27, Color::grey(0.82), 6);
    {
        Canvas c({32, 32});
        c.setFillColor(Color::rgb255(40, 110, 210));
        c.fillEllipse({2, 2, 28, 28});
        // A question mark: a hook and a dot.
        c.setStrokeColor(Color::white());
        c.setLineWidth(3);
        c.beginPath();
        c.addArc({16, 12}, 5, M_PI, M_PI * 2.5, true);
        c.lineTo({16, 20});
        c.strokePath();
        c.setFillColor(Color::white());
        c.fillEllipse({14, 23, 4, 4});
        save(c, "BtnHelpBlue.png");
    }
    box("GrpWhite.png", 33, 33, Color::white(), Color::grey(0.6), 10);
    box("GrpSemiWhite.png", 33, 33, Color::grey(1, 0.75), Color::grey(0.6), 10);
    box("GrpTipsBW.png", 33, 33, Color::grey(1, 0.9), Color::grey(0.2), 10);
    box("GrpSemiGray.png", 27, 27, Color::grey(0.1, 0.7), Color::grey(0.1, 0.7), 10);
    box("FileNumNav.png", 31, 17, Color::grey(1, 0.25), Color::grey(1, 0.6), 8);
    for (const char* base : {"BtnMain", "BtnMainL", "BtnMainR"}) {
        button(std::string(base) + ".png", 31, 44, Color::grey(0.93), 8);
        button(std::string(base) + "Dis.png", 31, 44, Color::grey(0.8), 8);
    }

    const Color dark = Color::grey(0.3);
    const Color white = Color::white();
    glyph("NPicPlusDis.png", 30, Glyph::Plus, kGrey, 4);
    glyph("NPicPlusWhite.png", 30, Glyph::Plus, white, 4);
    glyph("NPicMinus.png", 30, Glyph::Minus, kRed, 4);
    glyph("NPicMinusDis.png", 30, Glyph::Minus, kGrey, 4);
    glyph("NPicMinusWhite.png", 30, Glyph::Minus, white, 4);
    glyph("EPicMinus.png", 15, Glyph::Minus, kRed, 2);
    glyph("BtnRndGtR.png", 30, Glyph::RoundGo, kGrey, 2);
    glyph("CArLeft15White.png", 15, Glyph::Left, white, 2);
    glyph("CArRight15White.png", 15, Glyph::Right, white, 2);
    glyph("CArUp15White.png", 15, Glyph::Up, white, 2);
    glyph("CArDown15White.png", 15, Glyph::Down, white, 2);
    glyph("BPicGear.png", 30, Glyph::Gear, white, 3);
    glyph("BPicGearDark.png", 30, Glyph::Gear, dark, 3);
    glyph("TPicAdd.png", 30, Glyph::Plus, kGreen, 4);
    glyph("TPicDisclosureWhite.png", 15, Glyph::Disclosure, white, 2);
    glyph("TPicDisclosureDark.png", 15, Glyph::Disclosure, dark, 2);
    glyph("TPicReorderWhite.png", 20, Glyph::Reorder, white, 2);
    glyph("TPicReorderDark.png", 20, Glyph::Reorder, dark, 2);
}

// The segment pictures of the list headers and bars, white on the segment's tint.
void segmentIcons() {
    const Color ink = Color::white();
    const double n = 20, m = n / 2;
    auto start = [&](double weight) {
        auto c = std::make_unique<Canvas>(gfx::Size{n, n});
        c->setStrokeColor(ink);
        c->setFillColor(ink);
        c->setLineWidth(weight);
        c->beginPath();
        return c;
    };
    auto star = [](Canvas& c, double cx, double cy, double r) {
        for (int i = 0; i < 10; ++i) {
            const double t = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
            const Point p{cx + std::cos(t) * rr, cy + std::sin(t) * rr};
            i == 0 ? c.moveTo(p) : c.lineTo(p);
        }
        c.closePath();
        c.fillPath();
    };
    {  // weights: a dumbbell
        auto c = start(2);
        c->moveTo({3, m}), c->lineTo({17, m});
        c->strokePath();
        c->fillRect({3, 5, 3, 10});
        c->fillRect({14, 5, 3, 10});
        save(*c, "SPicWeights.png");
    }
    {  // cardio: a pulse line
        auto c = start(2);
        c->moveTo({1, 11}), c->lineTo({6, 11}), c->lineTo({8, 4}), c->lineTo({11, 17});
        c->lineTo({13, 9}), c->lineTo({14, 11}), c->lineTo({19, 11});
        c->strokePath();
        save(*c, "SPicCardio.png");
    }
    {  // stretching: a figure reaching down
        auto c = start(2);
        c->addArc({5, 5}, 2.5, 0, 2 * M_PI, true);
        c->fillPath();
        c->beginPath();
        c->moveTo({7, 7}), c->lineTo({13, 12}), c->lineTo({17, 18}), c->moveTo({13, 12});
        c->lineTo({12, 18}), c->moveTo({9, 9}), c->lineTo({6, 16});
        c->strokePath();
        save(*c, "SPicFlex.png");
    }
    {  // plyometrics: an arrow jumping over a bar
        auto c = start(2);
        c->moveTo({2, 17}), c->lineTo({18, 17});
        c->moveTo({3, 14}), c->lineTo({m, 4}), c->lineTo({17, 14});
        c->moveTo({13, 13}), c->lineTo({17, 14}), c->lineTo({17, 10});
        c->strokePath();
        save(*c, "SPicPlyo.png");
    }
    {  // favourite exercises: a star over a dumbbell bar
        auto c = start(2);
        c->moveTo({3, 17}), c->lineTo({17, 17}), c->moveTo({4, 14}), c->lineTo({4, 20});
        c->moveTo({16, 14}), c->lineTo({16, 20});
        c->strokePath();
        c->beginPath();
        star(*c, m, 7, 6);
        save(*c, "SPicExFavs.png");
    }
    {  // body map: a figure
        auto c = start(2);
        c->addArc({m, 4}, 2.5, 0, 2 * M_PI, true);
        c->fillPath();
        c->beginPath();
        c->moveTo({m, 7}), c->lineTo({m, 13}), c->moveTo({4, 9}), c->lineTo({16, 9});
        c->moveTo({m, 13}), c->lineTo({6, 19}), c->moveTo({m, 13}), c->lineTo({14, 19});
        c->strokePath();
        save(*c, "SPicBMap.png");
    }
    {  // by name: lines of text under a capital A
        auto c = start(1.5);
        c->moveTo({2, 9}), c->lineTo({5, 1}), c->lineTo({8, 9}), c->moveTo({3.2, 6});
        c->lineTo({6.8, 6});
        for (double y : {12.0, 15.5, 19.0}) c->moveTo({2, y}), c->lineTo({18, y});
        c->strokePath();
        save(*c, "SPicByName.png");
    }
    {  // favourite routines: a star over list lines
        auto c = start(2);
        for (double y : {14.0, 18.0}) c->moveTo({3, y}), c->lineTo({17, y});
        c->strokePath();
        c->beginPath();
        star(*c, m, 6, 5.5);
        save(*c, "SPicWkFavs.png");
    }
    {  // chart: a rising line over an axis
        Canvas c({20, 20});
        c.setStrokeColor(ink);
        c.setLineWidth(1.5);
        c.beginPath();
        c.moveTo({2, 2}), c.lineTo({2, 18}), c.lineTo({18, 18});
        c.moveTo({4, 15}), c.lineTo({8, 9}), c.lineTo({12, 12}), c.lineTo({17, 4});
        c.strokePath();
        save(c, "BPicGraph.png");
    }
    {  // clear: a cross in a circle
        Canvas c({30, 30});
        c.setFillColor(Color::grey(1, 0.85));
        c.fillEllipse({5, 5, 20, 20});
        c.setStrokeColor(Color::grey(0.35));
        c.setLineWidth(2.5);
        c.beginPath();
        c.moveTo({11, 11}), c.lineTo({19, 19}), c.moveTo({19, 11}), c.lineTo({11, 19});
        c.strokePath();
        save(c, "BPicClear.png");
    }
    glyph("NBtnPrev.png", 30, Glyph::Left, ink, 3);
    glyph("NBtnNext.png", 30, Glyph::Right, ink, 3);
    button("BtnBarNameXL.png", 21, 56, Color::rgb255(60, 60, 66), 6);
    button("BtnBarNameXLDown.png", 21, 56, Color::rgb255(20, 20, 24), 6);
}

// The segments of the segment popover: a dark face for the normal segments, a light one for
// the chosen segment, and the dividers by which neighbour is chosen (none, left, right).
void segmentPopover() {
    auto strip = [](const std::string& name, double w, const Color& top, const Color& bottom) {
        Canvas c({w, 45});
        c.drawLinearGradient({0, 0}, {0, 45}, {{0, top}, {1, bottom}});
        save(c, name);
    };
    strip("SgmPopBgndNorm.png", 21, Color::rgb255(88, 98, 116), Color::rgb255(52, 58, 70));
    strip("SgmPopBgndSel.png", 21, Color::white(), Color::grey(0.84));
    strip("SgmPopDivNone.png", 1, Color::grey(1, 0.35), Color::grey(1, 0.2));
    strip("SgmPopDivLeft.png", 1, Color::grey(0.7), Color::grey(0.55));
    strip("SgmPopDivRight.png", 1, Color::grey(0.7), Color::grey(0.55));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kv_picgen <output folder> <stamp file>\n";
        return 2;
    }
    gOut = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(gOut, ec);
    if (ec) {
        std::cerr << "kv_picgen: cannot create " << gOut << ": " << ec.message() << "\n";
        return 1;
    }
    for (int scheme = 0; scheme < 4; ++scheme) themedSet(scheme);
    fixedSet();
    segmentIcons();
    segmentPopover();
    if (gFailed) return 1;
    std::ofstream(argv[2]) << "pictures\n";
    return 0;
}
