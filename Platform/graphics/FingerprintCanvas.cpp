#include "Platform/graphics/FingerprintCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "Platform/graphics/HashMix.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"

namespace gfx {
namespace {

// The steps a fingerprint tells apart.
enum Step {
    kSave = 1,
    kRestore,
    kTranslate,
    kScale,
    kClipRect,
    kClipPath,
    kBeginLayer,
    kEndLayer,
    kFill,
    kStroke,
    kLineWidth,
    kLineDash,
    kAntialias,
    kLineCap,
    kLineJoin,
    kClearRect,
    kFillEllipse,
    kStrokeEllipse,
    kBeginPath,
    kMoveTo,
    kLineTo,
    kArc,
    kRect,
    kRoundedRect,
    kClosePath,
    kFillPath,
    kStrokePath,
    kFillAndStroke,
    kGradient,
    kImage,
    kImageShape,
    kMask,
    kText,
};

std::uint64_t bitsOf(double v) {
    std::uint64_t b = 0;
    static_assert(sizeof b == sizeof v);
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Beyond any canvas: no clip.
const Rect kEverywhere{-1e9, -1e9, 2e9, 2e9};

}  // namespace

// The bitmap beneath is never drawn into.
FingerprintCanvas::FingerprintCanvas() : Canvas(Size{1, 1}) {
    restart();
}

void FingerprintCanvas::restart() {
    print_ = 0;
    state_ = State{};
    state_.clip = kEverywhere;
    saved_.clear();
    hasPath_ = false;
    steps_.clear();
}

Rect FingerprintCanvas::toCanvas(const Rect& r) const {
    const double x0 = state_.sx * r.x + state_.tx, x1 = state_.sx * r.maxX() + state_.tx;
    const double y0 = state_.sy * r.y + state_.ty, y1 = state_.sy * r.maxY() + state_.ty;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void FingerprintCanvas::addToPath(const Rect& r) {
    const Rect box = toCanvas(r);
    if (!hasPath_) {
        path_ = box;
        hasPath_ = true;
        return;
    }
    const double x0 = std::min(path_.x, box.x), y0 = std::min(path_.y, box.y);
    path_ = {x0, y0, std::max(path_.maxX(), box.maxX()) - x0,
             std::max(path_.maxY(), box.maxY()) - y0};
}

double FingerprintCanvas::strokeMargin() const {
    // A mitred corner reaches out up to cairo's miter limit (10) times half the width; ends
    // and other joins, by at most the width.
    return state_.miter ? 5 * state_.lineWidth : state_.lineWidth;
}

void FingerprintCanvas::paint(const Rect& box, double margin) {
    Rect wide = toCanvas(box.insetBy(-margin, -margin));
    // A point or a line of no width still smooths the pixels around it.
    wide = wide.insetBy(-0.5, -0.5);
    steps_.push_back({print_, wide.intersection(state_.clip)});
}

void FingerprintCanvas::note(int step, std::initializer_list<double> values) {
    print_ = hashMix(print_, static_cast<std::uint64_t>(step));
    for (const double v : values) print_ = hashMix(print_, bitsOf(v));
}

void FingerprintCanvas::noteColor(const Color& c) {
    note(0, {c.red, c.green, c.blue, c.alpha});
    print_ = hashMix(print_, c.pattern ? c.pattern->serial() : 0);
}

bool FingerprintCanvas::clipMeets(const Rect&) const {
    return true;
}

void FingerprintCanvas::save() {
    note(kSave, {});
    saved_.push_back(state_);
}

void FingerprintCanvas::restore() {
    note(kRestore, {});
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void FingerprintCanvas::translate(double dx, double dy) {
    note(kTranslate, {dx, dy});
    state_.tx += state_.sx * dx;
    state_.ty += state_.sy * dy;
}

void FingerprintCanvas::scaleBy(double sx, double sy) {
    note(kScale, {sx, sy});
    state_.sx *= sx;
    state_.sy *= sy;
}

void FingerprintCanvas::clipToRect(const Rect& r) {
    note(kClipRect, {r.x, r.y, r.width, r.height});
    state_.clip = state_.clip.intersection(toCanvas(r));
    hasPath_ = false;
}

void FingerprintCanvas::clipToPath() {
    note(kClipPath, {});
    state_.clip = hasPath_ ? state_.clip.intersection(path_) : Rect{};
    hasPath_ = false;
}

void FingerprintCanvas::beginTransparencyLayer() {
    note(kBeginLayer, {});
}

void FingerprintCanvas::endTransparencyLayer(double alpha) {
    note(kEndLayer, {alpha});
    // What the layer holds is painted over the whole clip.
    steps_.push_back({print_, state_.clip});
}

void FingerprintCanvas::setFillColor(const Color& c) {
    note(kFill, {});
    noteColor(c);
}

void FingerprintCanvas::setStrokeColor(const Color& c) {
    note(kStroke, {});
    noteColor(c);
}

void FingerprintCanvas::setLineWidth(double w) {
    note(kLineWidth, {w});
    state_.lineWidth = std::abs(w);
}

void FingerprintCanvas::setLineDash(double phase, const std::vector<double>& lengths) {
    note(kLineDash, {phase, static_cast<double>(lengths.size())});
    for (const double l : lengths) note(kLineDash, {l});
}

void FingerprintCanvas::setAntialias(bool on) {
    note(kAntialias, {on ? 1.0 : 0.0});
}

void FingerprintCanvas::setLineCap(LineCap cap) {
    note(kLineCap, {static_cast<double>(cap)});
}

void FingerprintCanvas::setLineJoin(LineJoin join) {
    note(kLineJoin, {static_cast<double>(join)});
    state_.miter = join == LineJoin::Miter;
}

void FingerprintCanvas::clearRect(const Rect& r) {
    note(kClearRect, {r.x, r.y, r.width, r.height});
    paint(r);
}

void FingerprintCanvas::fillEllipse(const Rect& r) {
    note(kFillEllipse, {r.x, r.y, r.width, r.height});
    paint(r);
    hasPath_ = false;
}

void FingerprintCanvas::strokeEllipse(const Rect& r) {
    note(kStrokeEllipse, {r.x, r.y, r.width, r.height});
    paint(r, strokeMargin());
    hasPath_ = false;
}

void FingerprintCanvas::beginPath() {
    note(kBeginPath, {});
    hasPath_ = false;
}

void FingerprintCanvas::moveTo(Point p) {
    note(kMoveTo, {p.x, p.y});
    addToPath({p.x, p.y, 0, 0});
}

void FingerprintCanvas::lineTo(Point p) {
    note(kLineTo, {p.x, p.y});
    addToPath({p.x, p.y, 0, 0});
}

void FingerprintCanvas::addArc(Point c, double radius, double start, double end, bool clockwise) {
    note(kArc, {c.x, c.y, radius, start, end, clockwise ? 1.0 : 0.0});
    // The whole circle: the arc lies on it, and a line joins it from the point before.
    const double r = std::abs(radius);
    addToPath({c.x - r, c.y - r, 2 * r, 2 * r});
}

void FingerprintCanvas::addRect(const Rect& r) {
    note(kRect, {r.x, r.y, r.width, r.height});
    addToPath(r);
}

void FingerprintCanvas::addRoundedRect(const Rect& r, double radius) {
    note(kRoundedRect, {r.x, r.y, r.width, r.height, radius});
    addToPath(r);
}

void FingerprintCanvas::closePath() {
    note(kClosePath, {});
}

void FingerprintCanvas::fillPath() {
    note(kFillPath, {});
    paintPath(0);
}

void FingerprintCanvas::strokePath() {
    note(kStrokePath, {});
    paintPath(strokeMargin());
}

void FingerprintCanvas::fillAndStrokePath() {
    note(kFillAndStroke, {});
    paintPath(strokeMargin());
}

void FingerprintCanvas::paintPath(double margin) {
    // The path is in the canvas's points already; its margin, in user points, is scaled.
    const double scale = std::max(std::abs(state_.sx), std::abs(state_.sy));
    const Rect box =
        hasPath_ ? path_.insetBy(-margin * scale - 0.5, -margin * scale - 0.5) : Rect{};
    steps_.push_back({print_, box.intersection(state_.clip)});
    hasPath_ = false;
}

void FingerprintCanvas::drawLinearGradient(Point start, Point end,
                                           const std::vector<GradientStop>& stops) {
    note(kGradient, {start.x, start.y, end.x, end.y});
    for (const auto& s : stops) {
        note(kGradient, {s.location});
        noteColor(s.color);
    }
    // Paints the whole clip.
    steps_.push_back({print_, state_.clip});
}

void FingerprintCanvas::drawImage(const Image& image, const Rect& rect) {
    note(kImage, {static_cast<double>(image.serial()), rect.x, rect.y, rect.width, rect.height});
    paint(rect);
}

void FingerprintCanvas::drawImageShape(const Image& image, const Rect& rect, const Color& color) {
    note(kImageShape,
         {static_cast<double>(image.serial()), rect.x, rect.y, rect.width, rect.height});
    noteColor(color);
    paint(rect);
}

void FingerprintCanvas::maskWithImage(const Image& mask) {
    note(kMask, {static_cast<double>(mask.serial())});
    // Over the whole canvas, whatever the clip.
    steps_.push_back({print_, kEverywhere});
}

void FingerprintCanvas::drawText(const std::string& text, Point topLeft, const Font& font,
                                 const Color& color) {
    if (text.empty()) return;
    note(kText, {topLeft.x, topLeft.y, font.size, font.bold ? 1.0 : 0.0, font.italic ? 1.0 : 0.0,
                 static_cast<double>(text.size())});
    print_ = hashMix(print_, std::hash<std::string_view>{}(text));
    // The measurer places the line's baseline.
    print_ = hashMix(print_, reinterpret_cast<std::uintptr_t>(&textMeasurer()));
    noteColor(color);
    // The glyphs are placed by the font, whose advances the measurer may not know (tests
    // measure with fixed ones): the line reaches from its start to the clip's end, and from
    // twice the font's size above its baseline (an accent over a capital, a taller fallback
    // font's glyph) to one below.
    const double baseline = topLeft.y + textMeasurer().ascent(font);
    paint({topLeft.x - font.size / 2, baseline - 2 * font.size, 1e9, 3 * font.size});
}

}  // namespace gfx
