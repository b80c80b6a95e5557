#include "Platform/graphics/FingerprintCanvas.h"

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

}  // namespace

// The bitmap beneath is never drawn into.
FingerprintCanvas::FingerprintCanvas() : Canvas(Size{1, 1}) {}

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
}

void FingerprintCanvas::restore() {
    note(kRestore, {});
}

void FingerprintCanvas::translate(double dx, double dy) {
    note(kTranslate, {dx, dy});
}

void FingerprintCanvas::scaleBy(double sx, double sy) {
    note(kScale, {sx, sy});
}

void FingerprintCanvas::clipToRect(const Rect& r) {
    note(kClipRect, {r.x, r.y, r.width, r.height});
}

void FingerprintCanvas::clipToPath() {
    note(kClipPath, {});
}

void FingerprintCanvas::beginTransparencyLayer() {
    note(kBeginLayer, {});
}

void FingerprintCanvas::endTransparencyLayer(double alpha) {
    note(kEndLayer, {alpha});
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
}

void FingerprintCanvas::clearRect(const Rect& r) {
    note(kClearRect, {r.x, r.y, r.width, r.height});
}

void FingerprintCanvas::fillEllipse(const Rect& r) {
    note(kFillEllipse, {r.x, r.y, r.width, r.height});
}

void FingerprintCanvas::strokeEllipse(const Rect& r) {
    note(kStrokeEllipse, {r.x, r.y, r.width, r.height});
}

void FingerprintCanvas::beginPath() {
    note(kBeginPath, {});
}

void FingerprintCanvas::moveTo(Point p) {
    note(kMoveTo, {p.x, p.y});
}

void FingerprintCanvas::lineTo(Point p) {
    note(kLineTo, {p.x, p.y});
}

void FingerprintCanvas::addArc(Point c, double radius, double start, double end, bool clockwise) {
    note(kArc, {c.x, c.y, radius, start, end, clockwise ? 1.0 : 0.0});
}

void FingerprintCanvas::addRect(const Rect& r) {
    note(kRect, {r.x, r.y, r.width, r.height});
}

void FingerprintCanvas::addRoundedRect(const Rect& r, double radius) {
    note(kRoundedRect, {r.x, r.y, r.width, r.height, radius});
}

void FingerprintCanvas::closePath() {
    note(kClosePath, {});
}

void FingerprintCanvas::fillPath() {
    note(kFillPath, {});
}

void FingerprintCanvas::strokePath() {
    note(kStrokePath, {});
}

void FingerprintCanvas::fillAndStrokePath() {
    note(kFillAndStroke, {});
}

void FingerprintCanvas::drawLinearGradient(Point start, Point end,
                                           const std::vector<GradientStop>& stops) {
    note(kGradient, {start.x, start.y, end.x, end.y});
    for (const auto& s : stops) {
        note(kGradient, {s.location});
        noteColor(s.color);
    }
}

void FingerprintCanvas::drawImage(const Image& image, const Rect& rect) {
    note(kImage, {static_cast<double>(image.serial()), rect.x, rect.y, rect.width, rect.height});
}

void FingerprintCanvas::drawImageShape(const Image& image, const Rect& rect, const Color& color) {
    note(kImageShape,
         {static_cast<double>(image.serial()), rect.x, rect.y, rect.width, rect.height});
    noteColor(color);
}

void FingerprintCanvas::maskWithImage(const Image& mask) {
    note(kMask, {static_cast<double>(mask.serial())});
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
}

}  // namespace gfx
