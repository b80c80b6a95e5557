// The drawing helpers the painters share: colours, button faces, glyphs, boxes, stars and figures.
#include <cmath>
#include <string>

#include "tools/picgen/Drawing.h"
#include "tools/picgen/PictureFiles.h"

namespace picgen {

Color mix(const Color& a, const Color& b, double t) {
    return Color::rgb(a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
                      a.blue + (b.blue - a.blue) * t, a.alpha + (b.alpha - a.alpha) * t);
}

// Relative luminance from sRGB channels in 0 to 1: each is made linear, then weighted. The weights
// add up to 1, so black gives 0 and white 1. Alpha is ignored.
double luminance(const Color& c) {
    auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// Bisects for the smallest share of `toward` that reaches the target luminance. From black to
// white with target 0.5, t = 0.5 gives only about 0.21, so lo moves up, and the search settles
// near t = 0.735. If even `toward` falls short of the target, hi stays 1 and `toward` itself comes
// back; if c is already past it, the result is practically c.
Color mixToLuminance(const Color& c, const Color& toward, double target) {
    const bool up = luminance(toward) > luminance(c);
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        const double t = (lo + hi) / 2;
        const double l = luminance(mix(c, toward, t));
        ((up ? l >= target : l <= target) ? hi : lo) = t;
    }
    return mix(c, toward, hi);
}

// A rounded button face with a top-to-bottom gradient and a darker rim.
void face(Canvas& c, const Rect& r, const Color& top, const Color& bottom, double radius) {
    // Save and restore confine the clip to the gradient, so it affects neither the rim nor what a
    // caller draws later.
    c.save();
    c.beginPath();
    c.addRoundedRect(r, radius);
    c.clipToPath();
    c.drawLinearGradient({r.x, r.y}, {r.x, r.y + r.height}, {{0, top}, {1, bottom}});
    c.restore();
    c.setStrokeColor(mix(bottom, Color::black(), 0.35));
    c.setLineWidth(1);
    c.beginPath();
    // Inset by half the line width, so the one-unit rim covers exactly the outermost unit of r
    // instead of straddling its edge.
    c.addRoundedRect({r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1}, radius);
    c.strokePath();
}

// The gradient is derived from one base colour: a quarter of the way to white at the top, 15%
// towards black at the bottom.
void button(const std::string& name, double w, double h, const Color& base, double radius) {
    Canvas c({w, h});
    face(c, {0, 0, w, h}, mix(base, Color::white(), 0.25), mix(base, Color::black(), 0.15), radius);
    save(c, name);
}

// Draws one symbol on a square canvas and saves it. Each case leaves a path for the shared
// strokePath() after the switch; cases that mix filling and stroking draw their earlier parts
// themselves. y grows downwards, so m - a lies above the centre.
void glyph(const std::string& name, double size, Glyph g, const Color& colour, double weight) {
    Canvas c({size, size});
    const double m = size / 2;
    // Half the extent of most symbols. At size 20, m is 10 and a is 6, so the plus runs from 4 to
    // 16.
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
            // Eight teeth, 45 degrees apart, reach from 0.6a to 1.2a. They are stroked before the
            // hub ring of radius 0.6a starts its own path.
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
            // Ring, stem and dot are drawn separately because the dot is filled and the others are
            // stroked. The dot's radius follows the line weight, so it stays in proportion to the
            // stem.
            c.addArc({m, m}, size * 0.42, 0, 2 * M_PI, true);
            c.strokePath();
            c.beginPath();
            c.moveTo({m, m - a / 6}), c.lineTo({m, m + a * 0.8});
            c.strokePath();
            c.beginPath();
            c.addArc({m, m - a * 0.6}, weight * 0.7, 0, 2 * M_PI, true);
            c.fillPath();
            // Starts an empty path, so the shared stroke at the end does not outline the dot and
            // make it larger.
            c.beginPath();
            break;
        case Glyph::Table:
            // A page of rows: a frame, a heading rule and two row rules.
            c.addRect({m - a, m - a, 2 * a, 2 * a});
            for (double y : {m - a / 3, m + a / 3}) c.moveTo({m - a, y}), c.lineTo({m + a, y});
            // The column rule starts at the upper row rule, which leaves the heading undivided:
            // with m = 10 and a = 6 it runs from y = 8 to 16 in a frame from 4 to 16.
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
            // A rectangle is placed by its left edge, so the left plates are shifted by their own
            // width to mirror the right ones. The outer plate begins where the inner one ends:
            // 0.55a + 0.3a = 0.85a.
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
            // Both lobes have radius r and centres r to either side of the middle, so the first
            // arc ends where the second begins, at x = m. The line to the bottom tip and
            // closePath() make the two sides.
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
    // The half-unit inset keeps the one-unit rim wholly on the canvas.
    Canvas c({w, h});
    c.setFillColor(fill);
    c.setStrokeColor(rim);
    c.setLineWidth(1);
    c.beginPath();
    c.addRoundedRect({0.5, 0.5, w - 1, h - 1}, radius);
    c.fillAndStrokePath();
    save(c, name);
}

// A five-pointed star's outline as a closed subpath, its first point straight up.
void addStarPath(Canvas& c, Point centre, double outer, double inner) {
    // Ten points, 36 degrees apart, alternate between the outer radius (even i) and the inner one
    // (odd i). The path is only extended, so beginning, filling or stroking it is up to the
    // caller.
    for (int i = 0; i < 10; ++i) {
        const double t = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
        const Point p{centre.x + std::cos(t) * r, centre.y + std::sin(t) * r};
        i == 0 ? c.moveTo(p) : c.lineTo(p);
    }
    c.closePath();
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
    // Dot and stem are both centred on x = 12: 10.8 + 2.4 / 2 and 10.9 + 2.2 / 2.
    c.fillEllipse({10.8, 6, 2.4, 2.4});
    c.fillRect({10.9, 10, 2.2, 8});
    save(c, name);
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
        // Type 1 and every number without a case of its own land here, so an unknown type still
        // gets a colour.
        default:
            return Color::rgb255(170, 130, 40);
    }
}

// A stick figure in a pose chosen by `pose`, centred in a square of `size` points.
void figure(Canvas& c, double size, int pose, const Color& ink) {
    // All measures are in tenths of the size, so the figure scales as a whole, line width
    // included.
    const double m = size / 2, u = size / 10;
    c.setStrokeColor(ink);
    c.setFillColor(ink);
    c.setLineWidth(u * 0.7);
    c.setLineCap(Canvas::LineCap::Round);
    c.fillEllipse({m - u, u, 2 * u, 2 * u});
    // The remainder by 4 picks the arm angle (0 to 1.2 radians above level), the quotient by 4 the
    // leg spread, giving twelve poses before they repeat at 12. Pose 6 gives arm 0.8 and leg 0.3,
    // which puts the feet 2.6u either side of the middle.
    const double arm = (pose % 4) * 0.4, leg = (pose / 4 % 3) * 0.3;
    c.beginPath();
    c.moveTo({m, 3 * u}), c.lineTo({m, 6 * u});
    c.moveTo({m, 4 * u}), c.lineTo({m - 3 * u * std::cos(arm), 4 * u - 3 * u * std::sin(arm)});
    c.moveTo({m, 4 * u}), c.lineTo({m + 3 * u * std::cos(arm), 4 * u - 3 * u * std::sin(arm)});
    c.moveTo({m, 6 * u}), c.lineTo({m - 2 * u - 2 * u * leg, 9 * u});
    c.moveTo({m, 6 * u}), c.lineTo({m + 2 * u + 2 * u * leg, 9 * u});
    c.strokePath();
}

// Does not begin a path, so the caller must; subpaths already in the current path are filled along
// with the star.
void fillStar(Canvas& c, double cx, double cy, double r) {
    addStarPath(c, {cx, cy}, r, r * 0.45);
    c.fillPath();
}

// Hands the caller a canvas with ink and line weight set and an empty path begun, ready for
// subpaths. The caller owns it and does the stroking or filling and the saving.
std::unique_ptr<Canvas> iconCanvas(double size, const Color& ink, double weight) {
    auto c = std::make_unique<Canvas>(gfx::Size{size, size});
    c->setStrokeColor(ink);
    c->setFillColor(ink);
    c->setLineWidth(weight);
    c->beginPath();
    return c;
}

}  // namespace picgen
