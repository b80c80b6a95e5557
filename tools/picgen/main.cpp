// Draws the interface pictures of the four colour schemes into a folder: themed button sets
// ("g1_" to "g4_"), the fixed buttons and boxes, table and navigation icons, and the built-in
// window backgrounds, the segment pictures of the list headers and bars, and the exercise
// library's pictures (a small picture per built-in exercise of the exercise table, the type
// stand-ins, the round strip's mask and border, the body-map thumbnails). Usage: kv_picgen
// <output folder> <stamp file> <exercise table (.tsv)>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Font.h"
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

// A GIF of one colour: a two-entry palette and LZW codes of 3 bits, each pixel after a clear
// code so that the code table never grows (pages ask for these few small pictures by name).
void saveSolidGif(const Color& color, int width, int height, const std::string& name) {
    auto byte255 = [](double v) {
        return static_cast<char>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    std::string gif = "GIF89a";
    auto le16 = [&gif](int v) {
        gif += static_cast<char>(v & 0xff);
        gif += static_cast<char>((v >> 8) & 0xff);
    };
    le16(width);
    le16(height);
    gif += static_cast<char>(0x80);  // a global palette of two entries
    gif += std::string(2, '\0');
    gif += byte255(color.red);
    gif += byte255(color.green);
    gif += byte255(color.blue);
    gif += std::string(3, '\0');
    gif += ',';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    gif += '\0';
    gif += '\2';  // minimum code size: clear 4, end 5
    std::string codes;
    unsigned bits = 0, used = 0;
    auto put = [&](unsigned code) {
        bits |= code << used;
        used += 3;
        while (used >= 8) {
            codes += static_cast<char>(bits & 0xff);
            bits >>= 8;
            used -= 8;
        }
    };
    for (int i = 0; i < width * height; ++i) put(4), put(0);
    put(5);
    if (used > 0) codes += static_cast<char>(bits & 0xff);
    for (size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    std::ofstream out(gOut / name, std::ios::binary);
    out << gif;
    if (!out) {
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
    Info,
    Table,
    Actions,
    Email,
    Circuit,
    Graph,
    Pics,
    Dumbbell,
    Heartbeat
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
        case Glyph::Table:
            // A page of rows: a frame, a heading rule and two row rules.
            c.addRect({m - a, m - a, 2 * a, 2 * a});
            for (double y : {m - a / 3, m + a / 3}) c.moveTo({m - a, y}), c.lineTo({m + a, y});
            c.moveTo({m - a / 3, m - a / 3}), c.lineTo({m - a / 3, m + a});
            break;
        case Glyph::Actions:
            // A tray with an arrow leaving it upwards.
            c.moveTo({m - a / 2, m - a / 4}), c.lineTo({m - a, m - a / 4}),
                c.lineTo({m - a, m + a}), c.lineTo({m + a, m + a}), c.lineTo({m + a, m - a / 4}),
                c.lineTo({m + a / 2, m - a / 4});
            c.moveTo({m, m + a / 3}), c.lineTo({m, m - a * 1.2});
            c.moveTo({m - a / 2, m - a * 0.7}), c.lineTo({m, m - a * 1.2}),
                c.lineTo({m + a / 2, m - a * 0.7});
            break;
        case Glyph::Email:
            // An envelope: its frame and the flap's fold.
            c.addRect({m - a * 1.2, m - a * 0.8, 2.4 * a, 1.6 * a});
            c.moveTo({m - a * 1.2, m - a * 0.8}), c.lineTo({m, m + a * 0.2}),
                c.lineTo({m + a * 1.2, m - a * 0.8});
            break;
        case Glyph::Circuit:
            // A ring that runs round with an arrow head: the moves again and again.
            c.addArc({m, m}, a, 0.5, 2 * M_PI - 0.2, true);
            c.strokePath();
            c.beginPath();
            c.moveTo({m + a * 0.55, m - a * 0.55}), c.lineTo({m + a * 1.05, m - a * 0.3}),
                c.lineTo({m + a * 1.25, m - a * 0.85});
            break;
        case Glyph::Graph:
            // Two axes and a rising line.
            c.moveTo({m - a, m - a}), c.lineTo({m - a, m + a}), c.lineTo({m + a, m + a});
            c.moveTo({m - a * 0.7, m + a * 0.5}), c.lineTo({m - a / 4, m - a / 6}),
                c.lineTo({m + a / 6, m + a / 4}), c.lineTo({m + a, m - a * 0.7});
            break;
        case Glyph::Pics:
            // A framed picture of a hill under the sun.
            c.addRect({m - a, m - a * 0.8, 2 * a, 1.6 * a});
            c.moveTo({m - a, m + a * 0.6}), c.lineTo({m - a / 4, m - a / 8}),
                c.lineTo({m + a / 4, m + a * 0.3}), c.lineTo({m + a, m - a / 3});
            c.strokePath();
            c.beginPath();
            c.addArc({m + a / 2, m - a * 0.4}, a / 6, 0, 2 * M_PI, true);
            c.fillPath();
            c.beginPath();
            break;
        case Glyph::Dumbbell:
            // A bar with two plates at each end: weights.
            c.moveTo({m - a * 0.55, m}), c.lineTo({m + a * 0.55, m});
            for (const double side : {-1.0, 1.0}) {
                c.addRect({m + side * a * 0.55 - (side < 0 ? a * 0.3 : 0), m - a * 0.75, a * 0.3,
                           a * 1.5});
                c.addRect({m + side * a * 0.85 - (side < 0 ? a * 0.2 : 0), m - a * 0.45, a * 0.2,
                           a * 0.9});
            }
            break;
        case Glyph::Heartbeat: {
            // A heart with a pulse running through it: cardio.
            const double r = a * 0.55;
            c.addArc({m - r, m - a * 0.35}, r, M_PI * 0.75, M_PI * 2, true);
            c.addArc({m + r, m - a * 0.35}, r, M_PI, M_PI * 2.25, true);
            c.lineTo({m, m + a * 1.05});
            c.closePath();
            c.strokePath();
            c.beginPath();
            c.moveTo({m - a * 1.2, m}), c.lineTo({m - a * 0.45, m}),
                c.lineTo({m - a * 0.2, m - a * 0.5}), c.lineTo({m + a * 0.1, m + a * 0.45}),
                c.lineTo({m + a * 0.35, m}), c.lineTo({m + a * 1.2, m});
            break;
        }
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

// A five-pointed star's outline as a closed subpath, its first point straight up.
void addStarPath(Canvas& c, Point centre, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double t = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
        const Point p{centre.x + std::cos(t) * r, centre.y + std::sin(t) * r};
        i == 0 ? c.moveTo(p) : c.lineTo(p);
    }
    c.closePath();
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
    auto star = [](Canvas& c, double cx, double cy, double r) {
        addStarPath(c, {cx, cy}, r, r * 0.45);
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

// A ringed "i" of 24 points in the ink, saved under the name.
void saveRingedInfo(const Color& ink, const std::string& name) {
    Canvas c({24, 24});
    c.setStrokeColor(ink);
    c.setFillColor(ink);
    c.setLineWidth(1.8);
    c.beginPath();
    c.addArc({12, 12}, 9, 0, 2 * M_PI, true);
    c.strokePath();
    c.fillEllipse({10.8, 6, 2.4, 2.4});
    c.fillRect({10.9, 10, 2.2, 8});
    save(c, name);
}

// The info button of a schedule row (a ringed "i") and the e-mail button of its footer (an
// envelope).
void scheduleIcons(const std::string& g, const Color& ink) {
    saveRingedInfo(ink, g + "BtnInfo.png");
    {
        Canvas c({40, 30});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.addRoundedRect({4, 6, 32, 20}, 2);
        c.moveTo({5, 7});
        c.lineTo({20, 18});
        c.lineTo({35, 7});
        c.strokePath();
        save(c, g + "TPicEmail.png");
    }
}

// The pictures of the home screen's introduction rows, 35 x 29: a star (favourites), a
// calendar (schedules), a play mark (starting a workout) and a list of dated rows (history).
void introIcons(const std::string& g, const Color& ink) {
    const auto start = [&ink] {
        auto c = std::make_unique<Canvas>(gfx::Size{35, 29});
        c->setStrokeColor(ink);
        c->setFillColor(ink);
        c->setLineWidth(2);
        c->beginPath();
        return c;
    };
    {
        auto c = start();
        addStarPath(*c, {17.5, 15}, 13, 13 * 0.45);
        c->fillPath();
        save(*c, g + "TPicWkFavs.png");
    }
    {
        auto c = start();
        c->addRoundedRect({5, 5, 25, 21}, 2);
        c->strokePath();
        c->fillRect({5, 5, 25, 5});
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                c->fillRect({8.0 + col * 5.5, 13.0 + row * 6, 3.5, 3.5});
        save(*c, g + "TPicSched.png");
    }
    {
        auto c = start();
        c->addArc({17.5, 14.5}, 12, 0, 2 * M_PI, true);
        c->strokePath();
        c->beginPath();
        c->moveTo({14, 8});
        c->lineTo({24, 14.5});
        c->lineTo({14, 21});
        c->closePath();
        c->fillPath();
        save(*c, g + "TPicWkStart.png");
    }
    {
        auto c = start();
        for (int row = 0; row < 3; ++row) {
            const double y = 5 + row * 8;
            c->fillRect({5, y, 5, 5});
            c->fillRect({13, y + 1.5, 17, 2});
        }
        save(*c, g + "TPicHist.png");
    }
}

// The state of an exercise in the favourites: a star, filled when the exercise is in a group,
// and a list mark, filled when a routine of the user's uses it ("NPicExFavs0.png" to 3).
void favouritesStates(const std::string& g, const Color& accent) {
    for (int n = 0; n < 4; ++n) {
        Canvas c({64, 26});
        const Color star = n & 1 ? accent : kGrey;
        c.setStrokeColor(star);
        c.setFillColor(star);
        c.setLineWidth(1.5);
        c.beginPath();
        addStarPath(c, {14, 14}, 12, 5);
        n & 1 ? c.fillPath() : c.strokePath();
        const Color list = n & 2 ? accent : kGrey;
        c.setStrokeColor(list);
        c.setLineWidth(n & 2 ? 3 : 1.5);
        for (double y : {6.0, 13.0, 20.0}) {
            c.beginPath();
            c.moveTo({38, y});
            c.lineTo({60, y});
            c.strokePath();
        }
        save(c, g + "NPicExFavs" + std::to_string(n) + ".png");
    }
}

// The measurements screen's row buttons (a chart line, a picture frame) and its e-mail button
// (an envelope), in the scheme's ink.
// The progress pictures' buttons that add a picture from the camera or from the photo album.
void progressPictureButtons(const std::string& g, const Color& ink) {
    {
        Canvas c({30, 24});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.strokeRect({2, 6, 26, 16});
        c.strokeRect({10, 2, 10, 4});
        c.strokeEllipse({10, 9, 10, 10});
        save(c, g + "BPicCamera.png");
    }
    {
        Canvas c({30, 24});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.strokeRect({6, 2, 22, 16});
        c.strokeRect({2, 6, 22, 16});
        c.beginPath();
        c.moveTo({4, 20}), c.lineTo({11, 12}), c.lineTo({16, 17}), c.lineTo({22, 11});
        c.strokePath();
        save(c, g + "BPicPictures.png");
    }
}

void measurementIcons(const std::string& g, const Color& ink) {
    {
        Canvas c({30, 22});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({3, 2});
        c.lineTo({3, 19});
        c.lineTo({27, 19});
        c.moveTo({5, 15});
        c.lineTo({11, 9});
        c.lineTo({17, 12});
        c.lineTo({25, 4});
        c.strokePath();
        save(c, g + "TBPicGraph.png");
    }
    {
        Canvas c({30, 22});
        c.setStrokeColor(ink);
        c.setFillColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.addRoundedRect({4, 2, 22, 18}, 2);
        c.moveTo({6, 17});
        c.lineTo({12, 10});
        c.lineTo({16, 14});
        c.lineTo({19, 11});
        c.lineTo({24, 17});
        c.strokePath();
        c.fillEllipse({17, 5, 4, 4});
        save(c, g + "TBPicPics.png");
    }
    {
        Canvas c({30, 22});
        c.setStrokeColor(ink);
        c.setLineWidth(2);
        c.beginPath();
        c.addRoundedRect({3, 3, 24, 16}, 2);
        c.moveTo({4, 4});
        c.lineTo({15, 12});
        c.lineTo({26, 4});
        c.strokePath();
        save(c, g + "NPicEmail.png");
    }
}

// The mark of a value from the health store: a heart, full while the value lies in the data
// layer's recent range, faded outside it.
// The marks of an import preview's row: where the move comes from (a service's initials on its
// colour) and where it goes (this log's), 22 x 22.
void importMark(const std::string& name, const std::string& initials, const Color& fill) {
    Canvas c({22, 22});
    c.setFillColor(fill);
    c.beginPath();
    c.addRoundedRect({1, 1, 20, 20}, 4);
    c.fillPath();
    c.drawText(initials, {1, 5, 20, 14}, gfx::Font::boldSystem(10), Color::white(),
               gfx::TextAlignment::Center, gfx::LineBreakMode::Clip, 1);
    save(c, name);
}

void importMarks() {
    importMark("TPicRK.png", "RK", Color::rgb255(0, 140, 200));
    importMark("TPicUA.png", "UA", Color::rgb255(40, 40, 48));
    importMark("TPicKV.png", "KV", Color::rgb255(200, 40, 50));
}

void healthMark(const std::string& name, bool recent) {
    const Color red = Color::rgb255(230, 60, 80);
    Canvas c({22, 22});
    c.setFillColor(recent ? red : mix(red, Color::white(), 0.55));
    c.fillEllipse({2.5, 3.5, 9, 9});
    c.fillEllipse({10.5, 3.5, 9, 9});
    c.beginPath();
    c.moveTo({3.2, 10});
    c.lineTo({11, 19});
    c.lineTo({18.8, 10});
    c.closePath();
    c.fillPath();
    save(c, name);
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
    // The log screen's navigation buttons: the exercise information and the day's log page.
    glyph(g + "NPicInfo.png", 22, Glyph::Info, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "NPicTable.png", 22, Glyph::Table, index == 3 ? Color::white() : s.accent, 2);
    // The log list's button of e-mail, export and the fitness services.
    glyph(g + "NPicActions.png", 22, Glyph::Actions, index == 3 ? Color::white() : s.accent, 2);
    // The day view's e-mail button in the friend's file.
    glyph(g + "NPicEmail.png", 22, Glyph::Email, index == 3 ? Color::white() : s.accent, 2);
    // The calculators' buttons of a measurement's chart and its progress pictures.
    glyph(g + "NPicGraph.png", 22, Glyph::Graph, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "NPicPics.png", 22, Glyph::Pics, index == 3 ? Color::white() : s.accent, 2);
    homeIcons(g, index == 3 ? Color::grey(0.15) : s.accent);
    favouritesStates(g, index == 3 ? Color::rgb255(230, 190, 60) : s.accent);
    glyph(g + "CCheck15.png", 15, Glyph::Check, index == 3 ? Color::white() : s.accent, 2);
    glyph(g + "CArRight15.png", 15, Glyph::Right, index == 3 ? Color::white() : kRed, 2.5);
    scheduleIcons(g, index == 3 ? Color::white() : s.accent);
    introIcons(g, index == 3 ? Color::white() : s.accent);
    measurementIcons(g, index == 3 ? Color::white() : s.accent);
    progressPictureButtons(g, Color::white());
    const Color toolInk = index == 3 ? Color::white() : s.accent;
    const struct {
        const char* name;
        Glyph shape;
    } tools[] = {{"TPicSave.png", Glyph::Up},          {"TPicOpen.png", Glyph::Down},
                 {"TPicUsr.png", Glyph::Check},        {"TPicWeights.png", Glyph::Dumbbell},
                 {"TPicCardio.png", Glyph::Heartbeat}, {"TPicPlyo.png", Glyph::RoundGo},
                 {"TPicProt.png", Glyph::Minus},       {"TPicGlossary.png", Glyph::Reorder},
                 {"TPicSettings.png", Glyph::Gear},    {"TPicColors.png", Glyph::Disclosure}};
    for (const auto& tool : tools) glyph(g + tool.name, 30, tool.shape, toolInk, 3);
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
    glyph("CArDown15Grey.png", 15, Glyph::Down, kGrey, 2);
    glyph("CArRight15Grey.png", 15, Glyph::Right, kGrey, 2);
    glyph("BPicGear.png", 30, Glyph::Gear, white, 3);
    glyph("BPicGearDark.png", 30, Glyph::Gear, dark, 3);
    glyph("BPicCircuit.png", 30, Glyph::Circuit, white, 3);
    glyph("TPicAdd.png", 30, Glyph::Plus, kGreen, 4);
    glyph("TPicDisclosureWhite.png", 15, Glyph::Disclosure, white, 2);
    glyph("TPicDisclosureDark.png", 15, Glyph::Disclosure, dark, 2);
    glyph("TPicReorderWhite.png", 20, Glyph::Reorder, white, 2);
    glyph("TPicReorderDark.png", 20, Glyph::Reorder, dark, 2);
    healthMark("TPicHKAct.png", true);
    healthMark("TPicHK.png", false);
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
        addStarPath(c, {cx, cy}, r, r * 0.45);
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
    {  // information: a ringed "i"
        auto c = start(1.8);
        c->addArc({m, m}, 8, 0, 2 * M_PI, true);
        c->strokePath();
        c->fillEllipse({m - 1.2, 4.5, 2.4, 2.4});
        c->fillRect({m - 1.1, 8.5, 2.2, 7});
        save(*c, "SPicInfo.png");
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
    {  // a ticked progress picture: a white tick on a green disc
        Canvas c({26, 26});
        c.setFillColor(Color::rgb255(40, 160, 60));
        c.fillEllipse({1, 1, 24, 24});
        c.setStrokeColor(Color::white());
        c.setLineWidth(3);
        c.beginPath();
        c.moveTo({7, 13}), c.lineTo({11, 18}), c.lineTo({19, 8});
        c.strokePath();
        save(c, "TPicRoundCheck.png");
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
// The sharing segments of the server account: each shared part's symbol, with a tick while it
// is shared and faint while it is not.
void sharingSegmentIcons() {
    const double n = 20;
    auto start = [n](double alpha) {
        auto c = std::make_unique<Canvas>(gfx::Size{n, n});
        const Color ink = Color::grey(1, alpha);
        c->setStrokeColor(ink);
        c->setFillColor(ink);
        c->setLineWidth(1.8);
        c->beginPath();
        return c;
    };
    auto tick = [](Canvas& c) {
        c.setStrokeColor(Color::white());
        c.setLineWidth(2.2);
        c.beginPath();
        c.moveTo({12, 15}), c.lineTo({15, 18.5}), c.lineTo({19.5, 10.5});
        c.strokePath();
    };
    auto figure = [](Canvas& c) {
        c.addArc({7.5, 3.5}, 2.5, 0, 2 * M_PI, true);
        c.fillPath();
        c.beginPath();
        c.moveTo({7.5, 6}), c.lineTo({7.5, 12}), c.moveTo({2, 8}), c.lineTo({13, 8});
        c.moveTo({7.5, 12}), c.lineTo({3.5, 18}), c.moveTo({7.5, 12}), c.lineTo({11.5, 18});
        c.strokePath();
    };
    auto clock = [](Canvas& c) {
        c.addArc({8, 9}, 7, 0, 2 * M_PI, true);
        c.moveTo({8, 4.5}), c.lineTo({8, 9}), c.lineTo({11.5, 11});
        c.strokePath();
    };
    auto tape = [](Canvas& c) {
        c.addRect({1, 5, 14, 7});
        for (double x = 4; x < 15; x += 3) c.moveTo({x, 5}), c.lineTo({x, x == 10 ? 10.0 : 8.0});
        c.strokePath();
    };
    const std::vector<std::pair<std::string, std::function<void(Canvas&)>>> parts = {
        {"SPicBMap", figure}, {"SPicHist", clock}, {"SPicMsr", tape}};
    for (const auto& [name, draw] : parts) {
        auto on = start(1);
        draw(*on);
        tick(*on);
        save(*on, name + "On.png");
        // The body map's own picture already exists: only the two switchable parts have an off.
        if (name == "SPicBMap") continue;
        auto off = start(0.45);
        draw(*off);
        save(*off, name + ".png");
    }
}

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

void saveJpeg(const Canvas& canvas, const std::string& name) {
    auto jpeg = canvas.makeImage()->jpegData(0.85);
    std::ofstream out(gOut / name, std::ios::binary);
    if (!jpeg || !(out << *jpeg)) {
        std::cerr << "kv_picgen: cannot write " << name << "\n";
        gFailed = true;
    }
}

// The colour of an exercise type's pictures: weights, stretching, cardio, plyometrics.
Color typeColour(int type) {
    switch (type) {
        case 2:
            return Color::rgb255(70, 110, 170);
        case 3:
            return Color::rgb255(80, 150, 90);
        case 4:
            return Color::rgb255(190, 80, 60);
        default:
            return Color::rgb255(170, 130, 40);
    }
}

// A stick figure in a pose chosen by `pose`, centred in a square of `size` points.
void figure(Canvas& c, double size, int pose, const Color& ink) {
    const double m = size / 2, u = size / 10;
    c.setStrokeColor(ink);
    c.setFillColor(ink);
    c.setLineWidth(u * 0.7);
    c.setLineCap(Canvas::LineCap::Round);
    c.fillEllipse({m - u, u, 2 * u, 2 * u});
    const double arm = (pose % 4) * 0.4, leg = (pose / 4 % 3) * 0.3;
    c.beginPath();
    c.moveTo({m, 3 * u}), c.lineTo({m, 6 * u});
    c.moveTo({m, 4 * u}), c.lineTo({m - 3 * u * std::cos(arm), 4 * u - 3 * u * std::sin(arm)});
    c.moveTo({m, 4 * u}), c.lineTo({m + 3 * u * std::cos(arm), 4 * u - 3 * u * std::sin(arm)});
    c.moveTo({m, 6 * u}), c.lineTo({m - 2 * u - 2 * u * leg, 9 * u});
    c.moveTo({m, 6 * u}), c.lineTo({m + 2 * u + 2 * u * leg, 9 * u});
    c.strokePath();
}

// The ids and types of the built-in exercises, from the exercise table.
std::vector<std::pair<int, int>> builtInExercises(const std::string& tsv) {
    std::vector<std::pair<int, int>> exs;
    std::ifstream in(tsv);
    std::string line;
    int idCol = -1, typeCol = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
        if (idCol < 0) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i] == "id") idCol = static_cast<int>(i);
                if (fields[i] == "type") typeCol = static_cast<int>(i);
            }
            if (idCol < 0 || typeCol < 0) break;
            continue;
        }
        if (static_cast<int>(fields.size()) <= std::max(idCol, typeCol)) continue;
        try {
            exs.emplace_back(std::stoi(fields[static_cast<size_t>(idCol)]),
                             std::stoi(fields[static_cast<size_t>(typeCol)]));
        } catch (const std::exception&) {
            continue;
        }
    }
    return exs;
}

// Small pictures (50 x 50 points at 2 pixels per point), the stand-ins of exercises without
// one, and the mask and border of the round strip of small pictures.
void exercisePictures(const std::string& tsv) {
    const auto exs = builtInExercises(tsv);
    if (exs.empty()) {
        std::cerr << "kv_picgen: no exercises in " << tsv << "\n";
        gFailed = true;
    }
    for (const auto& [id, type] : exs) {
        Canvas c({50, 50}, 2);
        const Color base = typeColour(type);
        c.drawLinearGradient(
            {0, 0}, {0, 50},
            {{0, mix(base, Color::white(), 0.75)}, {1, mix(base, Color::white(), 0.4)}});
        figure(c, 50, id, mix(base, Color::black(), 0.35));
        saveJpeg(c, "ex" + std::to_string(id) + "s.jpg");
    }
    const std::pair<const char*, int> standIns[] = {{"TNoPicWeights.png", 2},
                                                    {"TNoPicFlex.png", 3},
                                                    {"TNoPicCardio.png", 4},
                                                    {"TNoPicPlyo.png", 5}};
    for (const auto& [name, type] : standIns) {
        Canvas c({50, 58}, 2);
        c.setFillColor(Color::grey(0.93));
        c.fillRect({0, 4, 50, 50});
        c.translate(0, 4);
        figure(c, 50, 0, mix(typeColour(type), Color::white(), 0.45));
        save(c, name);
    }
    {  // dark where the strip shows: a pill with round ends
        Canvas c({50, 50}, 2);
        c.setFillColor(Color::black());
        c.beginPath();
        c.addRoundedRect({0, 0, 50, 50}, 24);
        c.fillPath();
        save(c, "ExsRoundStripMask.png");
    }
    {  // a thin grey rim along the pill
        Canvas c({50, 50}, 2);
        c.setStrokeColor(Color::grey(0.75));
        c.setLineWidth(1.5);
        c.beginPath();
        c.addRoundedRect({0.75, 0.75, 48.5, 48.5}, 23.5);
        c.strokePath();
        save(c, "ExsRoundStripBorder.png");
    }
    glyph("CArDown15Grey.png", 15, Glyph::Down, kGrey, 2);
    glyph("CArRight15Grey.png", 15, Glyph::Right, kGrey, 2);
}

// The routine screen's bar and header: the favourites star and the schedule calendar.
void routineIcons() {
    const auto star = [](const std::string& name, bool filled) {
        Canvas c({30, 30});
        c.setFillColor(Color::rgb255(250, 200, 40));
        c.setStrokeColor(filled ? Color::rgb255(250, 200, 40) : Color::white());
        c.setLineWidth(1.5);
        c.beginPath();
        addStarPath(c, {15, 16}, 12, 5);
        if (filled)
            c.fillPath();
        else
            c.strokePath();
        save(c, name);
    };
    glyph("BPicWDEditMore.png", 30, Glyph::Down, Color::white(), 3);
    glyph("BPicWDayMore.png", 30, Glyph::Right, Color::white(), 3);
    star("NPicWkFavs.png", true);
    star("NPicWkFavsNo.png", false);
    const auto calendar = [](const std::string& name, bool on) {
        Canvas c({40, 40});
        c.setFillColor(Color::white());
        c.fillRect({6, 8, 28, 26});
        c.setFillColor(Color::rgb255(200, 60, 50));
        c.fillRect({6, 8, 28, 7});
        c.setStrokeColor(kGrey);
        c.setLineWidth(1);
        c.strokeRect({6, 8, 28, 26});
        if (on) {
            c.setStrokeColor(kGreen);
            c.setLineWidth(3);
            c.beginPath();
            c.moveTo({12, 24}), c.lineTo({18, 30}), c.lineTo({29, 18});
            c.strokePath();
        }
        save(c, name);
    };
    calendar("BPicSchedWk.png", false);
    calendar("BPicSchedWkOn.png", true);
}

// The colour labels of user files: label 0 is an empty ring, the others filled dots.
void fileLabels() {
    const Color colours[8] = {Color::grey(0.75),           Color::rgb(0.86, 0.18, 0.16),
                              Color::rgb(0.96, 0.55, 0.1), Color::rgb(0.95, 0.82, 0.1),
                              Color::rgb(0.3, 0.72, 0.2),  Color::rgb(0.2, 0.5, 0.9),
                              Color::rgb(0.6, 0.3, 0.8),   Color::grey(0.45)};
    for (int n = 0; n < 8; ++n) {
        Canvas c({17, 17});
        c.setLineWidth(1.5);
        c.setStrokeColor(n == 0 ? colours[0] : mix(colours[n], Color::black(), 0.25));
        c.setFillColor(n == 0 ? Color::clear() : colours[n]);
        c.beginPath();
        c.addRoundedRect({1.5, 1.5, 14, 14}, 7);
        c.fillAndStrokePath();
        save(c, "SPicFileLbl" + std::to_string(n) + ".png");
    }
}

// The exercise editor's picture page: the delete button halves and the add buttons.
void exerciseEditorPictures() {
    {
        Canvas c({23, 23});
        face(c, {0, 0, 23, 23}, Color::rgb255(230, 80, 70), kRed, 4);
        c.setStrokeColor(Color::white());
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({7, 7}), c.lineTo({16, 16}), c.moveTo({16, 7}), c.lineTo({7, 16});
        c.strokePath();
        save(c, "WPicDelPic_a.png");
    }
    button("WPicDelPic_btn.png", 40, 23, Color::grey(0.9), 4);
    // The pages ask for the screen's scale: "<name>@2x.png" on 2-pixel screens.
    auto addButton = [&](const std::string& name, double w, const Color& base, auto drawMark) {
        for (const double scale : {1.0, 2.0}) {
            Canvas c({w, 48}, scale);
            face(c, {0, 0, w, 48}, mix(base, Color::white(), 0.3), base, 8);
            drawMark(c, w);
            save(c, scale == 2 ? name.substr(0, name.size() - 4) + "@2x.png" : name);
        }
    };
    addButton("WPicCamera.png", 55, Color::grey(0.35), [](Canvas& c, double w) {
        c.setFillColor(Color::white());
        c.beginPath();
        c.addArc({w / 2, 25}, 10, 0, 2 * M_PI, true);
        c.fillPath();
    });
    addButton("WPicPictures.png", 60, kSchemes[1].accent, [](Canvas& c, double) {
        c.setStrokeColor(Color::white());
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({14, 36}), c.lineTo({26, 20}), c.lineTo({34, 30}), c.lineTo({40, 24}),
            c.lineTo({48, 36}), c.closePath();
        c.strokePath();
    });
    addButton("WMviYoutube.png", 60, kRed, [](Canvas& c, double) {
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({25, 15}), c.lineTo({39, 24}), c.lineTo({25, 33}), c.closePath();
        c.fillPath();
    });
}

// The body-map thumbnails "TPicBMap<page>_<slot>.jpg": a front (page 0) or back (page 1)
// outline of the body with the slot's region marked.
void bodyMapPictures() {
    // Where each slot's muscle group lies on a 37-point-high figure drawn from x 50.
    const Point regions[2][11] = {
        {{0, 4},
         {-7, 10},
         {0, 11},
         {-9, 14},
         {-4, 17},
         {-11, 19},
         {0, 16},
         {-3, 26},
         {0, 25},
         {-3, 33},
         {0, 0}},
        {{0, 9},
         {-9, 14},
         {-6, 11},
         {-3, 12},
         {-5, 15},
         {0, 18},
         {-3, 21},
         {-5, 22},
         {-2, 22},
         {-3, 27},
         {-3, 32}},
    };
    const Color ink = Color::grey(0.45), mark = Color::rgb255(220, 60, 40);
    for (int page = 0; page < 2; ++page) {
        for (int slot = 1; slot <= 11; ++slot) {
            Canvas c({140, 37}, 2);
            c.setFillColor(Color::grey(0.97));
            c.fillRect({0, 0, 140, 37});
            const double x = 70;
            c.setStrokeColor(ink);
            c.setLineWidth(1.2);
            c.setLineCap(Canvas::LineCap::Round);
            c.strokeEllipse({x - 2.5, 0.5, 5, 5});
            c.beginPath();
            c.addRoundedRect({x - 5, 6, 10, 14}, 3);
            c.moveTo({x - 5, 8}), c.lineTo({x - 10, 20});
            c.moveTo({x + 5, 8}), c.lineTo({x + 10, 20});
            c.moveTo({x - 3, 20}), c.lineTo({x - 4, 36});
            c.moveTo({x + 3, 20}), c.lineTo({x + 4, 36});
            c.strokePath();
            if (page == 1) {  // the back view: a spine line
                c.beginPath();
                c.moveTo({x, 7}), c.lineTo({x, 19});
                c.strokePath();
            }
            if (page == 0 && slot == 11) {  // the empty slot marks nothing
                saveJpeg(c, "TPicBMap0_11.jpg");
                continue;
            }
            const Point r = regions[page][slot - 1];
            c.setFillColor(mark.withAlpha(0.8));
            for (double side : {-1.0, 1.0}) {
                c.fillEllipse({x + side * r.x - 2.5, r.y - 2.5, 5, 5});
                if (r.x == 0) break;
            }
            char name[48];
            std::snprintf(name, sizeof name, "TPicBMap%d_%.2d.jpg", page, slot);
            saveJpeg(c, name);
        }
    }
}

// The exercise details page: the type and difficulty pictures of its header strip in the four
// schemes (difficulty at both scales, in English and Russian), the bullet of instructions,
// the walk and play buttons, and the two instruction pictures of every built-in exercise with
// their enlarged versions.
void exerciseDetailsPictures(const std::string& tsv) {
    const char* const types[][2] = {{"Wgt", "2"}, {"Car", "4"}, {"Plyo", "5"}, {"Flex", "3"}};
    for (int index = 0; index < 4; ++index) {
        const Scheme& s = kSchemes[index];
        const std::string g = "g" + std::to_string(index + 1) + "_";
        for (const auto& type : types) {
            Canvas c({30, 30});
            const Color base = typeColour(std::stoi(type[1]));
            c.setFillColor(mix(base, Color::white(), index == 3 ? 0.2 : 0.55));
            c.fillEllipse({1, 1, 28, 28});
            figure(c, 30, std::stoi(type[1]), mix(base, Color::black(), 0.3));
            save(c, g + "WPic" + type[0] + ".png");
        }
        // Four bars, as many filled as the level; the language's initial below them.
        for (int level = 1; level <= 4; ++level) {
            for (const char* lang : {"en", "ru"}) {
                for (const double scale : {1.0, 2.0}) {
                    Canvas c({56, 23}, scale);
                    for (int bar = 0; bar < 4; ++bar) {
                        const double h = 6 + bar * 4;
                        c.setFillColor(bar < level ? s.accent : Color::grey(0.82));
                        c.fillRect({4 + bar * 13.0, 21 - h, 10, h});
                    }
                    const std::string name = g + "Dif" + std::to_string(level) + "_" + lang;
                    save(c, name + (scale == 2 ? "@2x.png" : ".png"));
                }
            }
        }
        const Color dis = mix(s.accent, Color::grey(0.85), 0.75);
        glyph(g + "BtnLeft.png", 30, Glyph::Left, s.accent, 3.5);
        glyph(g + "BtnLeftNo.png", 30, Glyph::Left, dis, 3.5);
        glyph(g + "BtnRight.png", 30, Glyph::Right, s.accent, 3.5);
        glyph(g + "BtnRightNo.png", 30, Glyph::Right, dis, 3.5);
    }
    for (const double scale : {1.0, 2.0}) {
        Canvas c({5, 5}, scale);
        c.setFillColor(Color::rgb255(90, 146, 161));
        c.fillEllipse({0, 0, 5, 5});
        save(c, scale == 2 ? "dot5@2x.png" : "dot5.png");
    }
    button("BtnVideoSlim.png", 61, 30, Color::grey(0.93), 8);
    button("BtnVideoSlimDown.png", 61, 30, Color::grey(0.78), 8);
    // Two poses per exercise, at 140 x 100 and enlarged at 420 x 300.
    for (const auto& [id, type] : builtInExercises(tsv)) {
        for (int pic = 1; pic <= 2; ++pic) {
            for (const double zoom : {1.0, 3.0}) {
                Canvas c({140 * zoom, 100 * zoom});
                const Color base = typeColour(type);
                c.setFillColor(mix(base, Color::white(), 0.85));
                c.fillRect({0, 0, 140 * zoom, 100 * zoom});
                c.translate(20 * zoom, 0);
                figure(c, 100 * zoom, id + pic * 5, mix(base, Color::black(), 0.35));
                char name[40];
                if (zoom == 1)
                    std::snprintf(name, sizeof name, "ex%d_%d.jpg", id, pic);
                else
                    std::snprintf(name, sizeof name, "ex%d_%dx.jpg", id, pic);
                saveJpeg(c, name);
            }
        }
    }
}

// A QuickTime file of no pictures whose movie header says it lasts `seconds`: enough for the
// player, which shows a movie as its name and reads only its length.
void tinyMovie(const std::filesystem::path& file, double seconds) {
    const auto be32 = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
    };
    std::string movie;
    be32(movie, 20);
    movie += "ftypqt  ";
    be32(movie, 0x200);
    movie += "qt  ";
    const std::uint32_t scale = 600;
    be32(movie, 8 + 108);
    movie += "moov";
    be32(movie, 108);
    movie += "mvhd";
    be32(movie, 0);  // version and flags
    be32(movie, 0);  // created
    be32(movie, 0);  // modified
    be32(movie, scale);
    be32(movie, static_cast<std::uint32_t>(seconds * scale));
    be32(movie, 0x00010000);              // rate 1.0
    movie += std::string("\x01\x00", 2);  // volume 1.0
    movie += std::string(10, '\0');
    const std::uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (const auto v : matrix) be32(movie, v);
    for (int i = 0; i < 6; ++i) be32(movie, 0);  // preview, poster, selection and current time
    be32(movie, 1);                              // next track
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!(out << movie)) {
        std::cerr << "kv_picgen: cannot write " << file << "\n";
        gFailed = true;
    }
}

// The ids of the built-in exercises marked as animated in the exercise table.
std::vector<int> animatedExercises(const std::string& tsv) {
    std::vector<int> ids;
    std::ifstream in(tsv);
    std::string line;
    int idCol = -1, mediaCol = -1;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
        if (idCol < 0) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i] == "id") idCol = static_cast<int>(i);
                if (fields[i] == "media") mediaCol = static_cast<int>(i);
            }
            if (idCol < 0 || mediaCol < 0) break;
            continue;
        }
        if (static_cast<int>(fields.size()) > std::max(idCol, mediaCol) &&
            fields[static_cast<size_t>(mediaCol)] == "1")
            ids.push_back(std::stoi(fields[static_cast<size_t>(idCol)]));
    }
    return ids;
}

// The animations of the animated exercises ("ex<id>.mov", 4 s) and the introduction movies
// ("Intro/kvintro<n>_<lang>.mov", 12 s) in English and Russian; other languages play English.
void movies(const std::string& tsv) {
    for (const int id : animatedExercises(tsv))
        tinyMovie(gOut / ("ex" + std::to_string(id) + ".mov"), 4);
    for (const int n : {11, 12, 20, 30})
        for (const char* lang : {"en", "ru"})
            tinyMovie(gOut / "Intro" / ("kvintro" + std::to_string(n) + "_" + lang + ".mov"), 12);
}

}  // namespace

// The exercise log's set dialogs: the "no label" row of the colour picker, the set-type
// marks (warm-up, drop, to failure) and the small information button.
void setDialogPictures() {
    {
        Canvas c({40, 40});
        c.setLineWidth(2);
        c.setStrokeColor(Color::grey(0.55));
        c.strokeEllipse({6, 6, 28, 28});
        c.beginPath();
        c.moveTo({11, 29}), c.lineTo({29, 11});
        c.strokePath();
        save(c, "PPicFileLbl0.png");
    }
    const Color ink[4] = {Color::grey(0.4), Color::rgb(0.96, 0.55, 0.1), Color::rgb(0.2, 0.5, 0.9),
                          Color::rgb(0.86, 0.18, 0.16)};
    for (int n = 1; n <= 3; ++n) {
        Canvas c({24, 24});
        c.setFillColor(ink[n]);
        c.setStrokeColor(ink[n]);
        c.setLineWidth(2.5);
        c.beginPath();
        if (n == 1) {  // warm-up: a flame
            c.moveTo({12, 3}), c.lineTo({18, 14}), c.lineTo({15, 21}), c.lineTo({9, 21});
            c.lineTo({6, 14}), c.closePath();
            c.fillPath();
        } else if (n == 2) {  // drop: steps down
            c.moveTo({3, 6}), c.lineTo({9, 6}), c.lineTo({9, 12}), c.lineTo({15, 12});
            c.lineTo({15, 18}), c.lineTo({21, 18});
            c.strokePath();
        } else {  // to failure: an exclamation mark
            c.moveTo({12, 3}), c.lineTo({12, 15});
            c.strokePath();
            c.fillEllipse({10, 18, 4, 4});
        }
        save(c, "SPicWSet" + std::to_string(n) + ".png");
    }
    {
        Canvas c({22, 22});
        c.setFillColor(Color::rgb(0.2, 0.5, 0.9));
        c.fillEllipse({1, 1, 20, 20});
        c.setFillColor(Color::white());
        c.fillEllipse({9.5, 4.5, 3, 3});
        c.fillRect({9.5, 9, 3, 9});
        save(c, "SPicInfo.png");
    }
}

// The training-day page's marks of set kinds 1 to 3 (a warm-up diamond, a filled diamond, a
// bolt) and its track button.
void dayPagePictures() {
    const Color kinds[4] = {Color::clear(), Color::rgb(0.2, 0.4, 0.9), Color::rgb(0.86, 0.18, 0.16),
                            Color::rgb(0.86, 0.18, 0.16)};
    for (int n = 1; n <= 3; ++n) {
        Canvas c({9, 16});
        c.setFillColor(kinds[n]);
        c.setStrokeColor(kinds[n]);
        c.setLineWidth(1.2);
        c.beginPath();
        if (n == 3) {
            c.moveTo({6, 1}), c.lineTo({2, 8}), c.lineTo({5, 8}), c.lineTo({3, 15});
            c.lineTo({8, 6}), c.lineTo({5, 6}), c.closePath();
            c.fillPath();
        } else {
            c.moveTo({4.5, 1}), c.lineTo({8, 5}), c.lineTo({4.5, 9}), c.lineTo({1, 5});
            c.closePath();
            if (n == 1)
                c.strokePath();
            else
                c.fillPath();
        }
        save(c, "WPicWSet" + std::to_string(n) + ".png");
    }
}

// The GPS signal pictures of the header, in four steps: a track on a blue tile with a dot moving
// along it while fixes come in. "BPicGPS3s.png" is also the day pages' map link.
void gpsSignalPictures() {
    for (const bool small : {true, false}) {
        const double w = small ? 57 : 100, h = small ? 24 : 30;
        const Point track[] = {{w * 0.14, h * 0.71},
                               {w * 0.32, h * 0.33},
                               {w * 0.49, h * 0.58},
                               {w * 0.67, h * 0.25},
                               {w * 0.86, h * 0.5}};
        for (int step = 1; step <= 4; ++step) {
            Canvas gps({w, h});
            gps.setFillColor(Color::rgb(0.2, 0.5, 0.9));
            gps.beginPath();
            gps.addRoundedRect({0.5, 0.5, w - 1, h - 1}, 5);
            gps.fillPath();
            gps.setStrokeColor(Color::white());
            gps.setLineWidth(2);
            gps.beginPath();
            gps.moveTo(track[0]);
            for (int i = 1; i < 5; ++i) gps.lineTo(track[i]);
            gps.strokePath();
            gps.setFillColor(Color::rgb(1, 0.85, 0.2));
            gps.beginPath();
            gps.addArc(track[step], 3, 0, 2 * M_PI, false);
            gps.fillPath();
            save(gps, "BPicGPS" + std::to_string(step) + (small ? "s" : "") + ".png");
        }
    }
}

// The workout map's altitude button (a mountain profile, black and white) and the explanation of
// its two statistics lines: the totals and the moving part, each time, speed and pace, marked by
// a clock, a gauge and a stopwatch under their columns.
void workoutMapPictures() {
    for (const auto& [name, ink] : {std::pair{"BPicAltitudeB.png", Color::grey(0.2)},
                                    std::pair{"BPicAltitudeW.png", Color::white()}}) {
        Canvas c({20, 20});
        c.setFillColor(ink);
        c.beginPath();
        c.moveTo({1, 18});
        c.lineTo({7, 6});
        c.lineTo({10, 11});
        c.lineTo({13, 3});
        c.lineTo({19, 18});
        c.closePath();
        c.fillPath();
        save(c, name);
    }
    const double w = 300, h = 112;
    Canvas c({w, h});
    c.setFillColor(Color::grey(0.08));
    c.beginPath();
    c.addRoundedRect({0, 0, w, h}, 8);
    c.fillPath();
    const gfx::Font label = gfx::Font::system(14), value = gfx::Font::boldSystem(15);
    const Color yellow = Color::rgb(1, 1, 0), white = Color::white();
    const Color paceUnit = Color::rgb(0.8, 0.8, 0.4);
    // The first line sums the whole track, the second only the time spent moving.
    const struct {
        const char* mark;
        const char* time;
        const char* speed;
        const char* pace;
    } lines[] = {{"\u03A3", "62'05\"", "9.7", "6'11\""}, {"\u25B6", "55'40\"", "10.8", "5'33\""}};
    const double columns[] = {40, 120, 205};
    for (int i = 0; i < 2; ++i) {
        const double y = 8 + 24 * i;
        c.drawText(lines[i].mark, {12, y}, label, yellow);
        c.drawText(lines[i].time, {columns[0], y}, value, white);
        c.drawText(lines[i].speed, {columns[1], y}, value, white);
        c.drawText(lines[i].pace, {columns[2], y}, value, yellow);
        c.drawText("/", {columns[2] + 42, y}, label, paceUnit);
    }
    // Brackets under the three columns, then their signs.
    c.setStrokeColor(Color::grey(0.7));
    c.setLineWidth(1.5);
    for (double x : columns) {
        c.beginPath();
        c.moveTo({x, 60});
        c.lineTo({x, 66});
        c.lineTo({x + 60, 66});
        c.lineTo({x + 60, 60});
        c.strokePath();
    }
    const Point clock{columns[0] + 30, 88}, gauge{columns[1] + 30, 96}, watch{columns[2] + 30, 88};
    c.setStrokeColor(white);
    c.setLineWidth(2);
    c.strokeEllipse({clock.x - 12, clock.y - 12, 24, 24});
    c.beginPath();
    c.moveTo({clock.x, clock.y - 8});
    c.lineTo(clock);
    c.lineTo({clock.x + 6, clock.y + 3});
    c.strokePath();
    c.beginPath();
    c.addArc(gauge, 16, M_PI, 2 * M_PI, true);
    c.strokePath();
    c.beginPath();
    c.moveTo(gauge);
    c.lineTo({gauge.x + 10, gauge.y - 11});
    c.strokePath();
    c.setStrokeColor(yellow);
    c.strokeEllipse({watch.x - 11, watch.y - 10, 22, 22});
    c.beginPath();
    c.moveTo({watch.x - 4, watch.y - 15});
    c.lineTo({watch.x + 4, watch.y - 15});
    c.moveTo({watch.x, watch.y + 1});
    c.lineTo({watch.x + 5, watch.y - 5});
    c.strokePath();
    save(c, "hlpMapStats.png");
}

// The exercise log's marks of automatic values (grey: the exercise's own activity, red: a chosen
// one) and the stopwatch and count-down pictures of the picker bar.
void exLogValuePictures() {
    const std::pair<const char*, Color> marks[] = {
        {"EPicAuto.png", Color::grey(0.55)}, {"EPicAutoRed.png", Color::rgb(0.86, 0.18, 0.16)}};
    for (const auto& [name, ink] : marks) {
        Canvas c({20, 20});
        c.setStrokeColor(ink);
        c.setLineWidth(1.5);
        c.strokeEllipse({1, 1, 18, 18});
        c.setLineWidth(2);
        c.beginPath();
        c.moveTo({6, 15}), c.lineTo({10, 4}), c.lineTo({14, 15});
        c.moveTo({7.5, 11}), c.lineTo({12.5, 11});
        c.strokePath();
        save(c, name);
    }
    for (const bool stopwatch : {false, true}) {
        Canvas c({30, 30});
        c.setStrokeColor(Color::white());
        c.setFillColor(Color::white());
        c.setLineWidth(2.5);
        c.strokeEllipse({5, 7, 20, 20});
        c.beginPath();
        c.moveTo({15, 17}), c.lineTo({15, 10});
        if (!stopwatch) c.moveTo({15, 17}), c.lineTo({20, 20});
        c.strokePath();
        c.fillRect({12, 1, 6, 4});
        if (stopwatch) c.fillRect({23, 5, 4, 3});
        save(c, stopwatch ? "BPicStopwatch.png" : "BPicTimer.png");
    }
    // The navigation bar's mark of a running user timer: a bold ring with one dot per timer
    // number.
    for (int n = 1; n <= 3; ++n) {
        Canvas c({24, 24});
        c.setStrokeColor(Color::white());
        c.setFillColor(Color::white());
        c.setLineWidth(3);
        c.strokeEllipse({2, 2, 20, 20});
        const double left = 12 - n * 2.5;
        for (int d = 0; d < n; ++d) c.fillEllipse({left + d * 5, 10, 4, 4});
        save(c, "BPicTmBold" + std::to_string(n) + ".png");
    }
    // The colour strips under a set's number, colours 1 to 7.
    const Color strips[8] = {Color::white(),          Color::rgb(1, 0.4, 0.4),
                             Color::rgb(1, 0.8, 0.4), Color::rgb(1, 1, 0.4),
                             Color::rgb(0.8, 1, 0.4), Color::rgb(0.4, 0.8, 1),
                             Color::rgb(0.8, 0.4, 1), Color::grey(0.8)};
    for (int n = 1; n < 8; ++n) {
        Canvas c({35, 4});
        c.setFillColor(strips[n]);
        c.fillRect({0, 0, 35, 4});
        save(c, "PicFileLbl" + std::to_string(n) + ".png");
        // The same colour as the small strip of the exercise history table's cells.
        saveSolidGif(strips[n], 8, 5, "WPicFileLbl" + std::to_string(n) + ".gif");
    }
}

// The body-fat norm categories of the result pages: a swatch in the colour of the category's
// range on the norm bar, ringed for the person's own category.
void fatNormPictures() {
    const struct {
        const char* name;
        Color colour;
    } categories[] = {{"A", Color::rgb255(200, 235, 245)}, {"L", Color::rgb255(113, 207, 235)},
                      {"E", Color::rgb255(49, 188, 173)},  {"G", Color::rgb255(127, 181, 57)},
                      {"F", Color::rgb255(255, 195, 78)},  {"P", Color::rgb255(240, 64, 61)},
                      {"VP", Color::rgb255(164, 65, 24)}};
    for (const auto& category : categories) {
        for (int mine = 0; mine < 2; ++mine) {
            Canvas c({18, 18}, 2);
            c.setFillColor(category.colour);
            c.fillRect(
                {mine ? 3.0 : 4.0, mine ? 3.0 : 4.0, mine ? 12.0 : 10.0, mine ? 12.0 : 10.0});
            if (mine) {
                c.setStrokeColor(Color::grey(0.2));
                c.setLineWidth(2);
                c.strokeRect({2, 2, 14, 14});
            }
            save(c, std::string("WPicFat") + category.name + std::to_string(mine) + ".png");
        }
    }
}

// The comparison chart's label of its all-users row: a globe in black and white, 20 points.
void comparisonGlobe() {
    Canvas c({20, 20}, 2);
    c.setAntialias(true);
    c.setFillColor(Color::white());
    c.fillEllipse({1, 1, 18, 18});
    c.setStrokeColor(Color::black());
    c.setLineWidth(1.5);
    c.strokeEllipse({1.5, 1.5, 17, 17});
    c.setLineWidth(1);
    c.strokeEllipse({6, 1.5, 8, 17});
    c.beginPath();
    c.moveTo({10, 1.5}), c.lineTo({10, 18.5});
    c.moveTo({2, 7}), c.lineTo({18, 7});
    c.moveTo({1.5, 10}), c.lineTo({18.5, 10});
    c.moveTo({2, 13}), c.lineTo({18, 13});
    c.strokePath();
    save(c, "WPicGlobeBWS.png");
}

// The help button of the heart-rate and GPS header: a white ringed "i", as the strip is dark in
// every scheme.
void sensorHeaderInfoPicture() {
    saveRingedInfo(Color::grey(1, 0.85), "BtnInfo.png");
}

// The heart of the heart-rate header and bar (red while a rate comes in, white while idle, pink
// for the watch).
void heartRatePictures() {
    const std::pair<const char*, Color> hearts[] = {{"HrRed.png", Color::rgb(0.9, 0.15, 0.15)},
                                                    {"HrWhite.png", Color::white()},
                                                    {"HrPink.png", Color::rgb(1.0, 0.6, 0.7)}};
    for (const auto& [name, colour] : hearts) {
        Canvas c({40, 40});
        c.setFillColor(colour);
        // Two lobes over a point.
        c.fillEllipse({5, 6, 16, 16});
        c.fillEllipse({19, 6, 16, 16});
        c.beginPath();
        c.moveTo({5.6, 17});
        c.lineTo({34.4, 17});
        c.lineTo({20, 34});
        c.closePath();
        c.fillPath();
        save(c, name);
    }
}

// The top bar's timer controls: play and pause, the lap marker and the four volume levels.
void timerBarPictures() {
    {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({9, 6}), c.lineTo({24, 15}), c.lineTo({9, 24}), c.closePath();
        c.fillPath();
        save(c, "BPicPlay.png");
    }
    {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.fillRect({8, 6, 5, 18});
        c.fillRect({17, 6, 5, 18});
        save(c, "BPicPause.png");
    }
    {
        // Skip to the next lap: two triangles against a bar.
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({4, 7}), c.lineTo({13, 15}), c.lineTo({4, 23}), c.closePath();
        c.moveTo({13, 7}), c.lineTo({22, 15}), c.lineTo({13, 23}), c.closePath();
        c.fillPath();
        c.fillRect({23, 7, 3, 16});
        save(c, "BPicFF.png");
    }
    {
        // A lap: a loop with its arrow.
        Canvas c({20, 20});
        c.setStrokeColor(Color::white());
        c.setFillColor(Color::white());
        c.setLineWidth(2);
        c.strokeEllipse({3, 3, 14, 14});
        c.beginPath();
        c.moveTo({14, 1}), c.lineTo({19, 4}), c.lineTo({14, 7}), c.closePath();
        c.fillPath();
        save(c, "TmLapL.png");
    }
    for (int level = 0; level <= 3; ++level) {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.setStrokeColor(Color::white());
        c.beginPath();
        c.moveTo({4, 11}), c.lineTo({9, 11}), c.lineTo({15, 5}), c.lineTo({15, 25});
        c.lineTo({9, 19}), c.lineTo({4, 19}), c.closePath();
        c.fillPath();
        c.setLineWidth(2);
        if (level == 0) {
            c.beginPath();
            c.moveTo({19, 11}), c.lineTo({27, 19}), c.moveTo({27, 11}), c.lineTo({19, 19});
            c.strokePath();
        }
        for (int arc = 1; arc <= level; ++arc) {
            const double x = 15 + arc * 4;
            c.beginPath();
            c.moveTo({x, 15 - arc * 3.0}), c.lineTo({x + 1.5, 15}), c.lineTo({x, 15 + arc * 3.0});
            c.strokePath();
        }
        save(c, "Volume" + std::to_string(level) + ".png");
    }
    // The timer screen's stop button: grey while more than 10 s are left, red at the end; the
    // huge pair is a stopwatch's start button (green) and its running face (red).
    button("BtnTimerBdyBig.png", 100, 56, Color::grey(0.35), 14);
    button("BtnTimerBdyBigRed.png", 100, 56, Color::rgb(0.25, 0.07, 0.07), 14);
    button("BtnTimerBdyHuge.png", 200, 200, Color::rgb(0.15, 0.55, 0.2), 40);
    button("BtnTimerBdyHugeRed.png", 200, 200, Color::rgb(0.7, 0.12, 0.1), 40);
    {
        Canvas c({30, 30});
        c.setFillColor(Color::white());
        c.beginPath();
        c.moveTo({6, 12}), c.lineTo({16, 12}), c.lineTo({16, 6}), c.lineTo({26, 15});
        c.lineTo({16, 24}), c.lineTo({16, 18}), c.lineTo({6, 18}), c.closePath();
        c.fillPath();
        save(c, "BPicArRight.png");
    }
    {
        // A circuit's rest step: the count-down face in dark ink with room around it, so that
        // it sits like an exercise picture.
        Canvas c({60, 60});
        c.setStrokeColor(Color::grey(0.2));
        c.setFillColor(Color::grey(0.2));
        c.setLineWidth(3);
        c.strokeEllipse({16, 19, 28, 28});
        c.beginPath();
        c.moveTo({30, 33}), c.lineTo({30, 24});
        c.moveTo({30, 33}), c.lineTo({37, 37});
        c.strokePath();
        c.fillRect({26, 12, 8, 5});
        save(c, "BPicTimerDarkPadded.png");
    }
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kv_picgen <output folder> <stamp file> <exercise table>\n";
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
    sharingSegmentIcons();
    exercisePictures(argv[3]);
    routineIcons();
    fileLabels();
    setDialogPictures();
    exLogValuePictures();
    dayPagePictures();
    heartRatePictures();
    sensorHeaderInfoPicture();
    gpsSignalPictures();
    workoutMapPictures();
    fatNormPictures();
    comparisonGlobe();
    timerBarPictures();
    importMarks();
    exerciseEditorPictures();
    bodyMapPictures();
    exerciseDetailsPictures(argv[3]);
    movies(argv[3]);
    if (gFailed) return 1;
    std::ofstream(argv[2]) << "pictures\n";
    return 0;
}
