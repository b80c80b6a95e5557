#pragma once

#include <memory>
#include <string>

#include "Platform/graphics/Canvas.h"

namespace picgen {

// The painters draw with these throughout.
using gfx::Canvas;
using gfx::Color;
using gfx::Point;
using gfx::Rect;

struct Scheme {
    gfx::Color accent;   // the scheme's main colour
    gfx::Color pressed;  // its pressed variant
};

// Accents of schemes 0 to 3: brown, blue, amber and the dark graphite scheme.
inline const Scheme kSchemes[4] = {
    {gfx::Color::rgb255(140, 70, 30), gfx::Color::rgb255(95, 45, 18)},
    {gfx::Color::rgb255(60, 90, 150), gfx::Color::rgb255(38, 58, 104)},
    {gfx::Color::rgb255(190, 120, 20), gfx::Color::rgb255(135, 82, 12)},
    {gfx::Color::rgb255(70, 70, 76), gfx::Color::rgb255(30, 30, 34)},
};
// Deep enough that a white title holds 4.5:1 on the upper part of a button's face.
inline const gfx::Color kGreen = gfx::Color::rgb255(22, 104, 38);
inline const gfx::Color kRed = gfx::Color::rgb255(200, 40, 30);
inline const gfx::Color kGrey = gfx::Color::rgb255(150, 150, 156);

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

gfx::Color mix(const gfx::Color& a, const gfx::Color& b, double t);
// WCAG's relative luminance (0 black to 1 white).
double luminance(const gfx::Color& c);
// The colour mixed toward `toward` just far enough that its luminance reaches `target`.
gfx::Color mixToLuminance(const gfx::Color& c, const gfx::Color& toward, double target);
// A rounded button face with a top-to-bottom gradient and a darker rim.
void face(gfx::Canvas& c, const gfx::Rect& r, const gfx::Color& top, const gfx::Color& bottom,
          double radius);
void button(const std::string& name, double w, double h, const gfx::Color& base, double radius);
void glyph(const std::string& name, double size, Glyph g, const gfx::Color& colour,
           double weight = 2.5);
// A box with rounded corners (grouped rows, tips, the wait box, the file number badge).
void box(const std::string& name, double w, double h, const gfx::Color& fill, const gfx::Color& rim,
         double radius);
// A five-pointed star's outline as a closed subpath, its first point straight up.
void addStarPath(gfx::Canvas& c, gfx::Point centre, double outer, double inner);
// A filled star of outer radius `r` (its inner radius 0.45 of that).
void fillStar(gfx::Canvas& c, double cx, double cy, double r);
// A square icon of `size` points drawn in `ink` with lines of `weight`, its path begun.
std::unique_ptr<gfx::Canvas> iconCanvas(double size, const gfx::Color& ink, double weight);
void saveRingedInfo(const gfx::Color& ink, const std::string& name);
// The colour of an exercise type's pictures: weights, stretching, cardio, plyometrics.
gfx::Color typeColour(int type);
// A stick figure in a pose chosen by `pose`, centred in a square of `size` points.
void figure(gfx::Canvas& c, double size, int pose, const gfx::Color& ink);

}  // namespace picgen
