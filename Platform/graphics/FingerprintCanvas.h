#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/graphics/Canvas.h"

namespace gfx {

// A canvas that paints nothing and only sums up what it is asked to draw, step by step: two
// drawings that sum up alike, started alike at the same place, paint the same pixels. It tells
// what a view's drawing changed without painting it. Every drawing operation is summed here;
// what lies outside the clip is drawn all the same, so that it is summed too.
class FingerprintCanvas final : public Canvas {
  public:
    FingerprintCanvas();

    std::uint64_t fingerprint() const { return print_; }
    // Starts a new sum.
    void restart() { print_ = 0; }

    bool clipMeets(const Rect& rect) const override;

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void scaleBy(double sx, double sy) override;
    void clipToRect(const Rect& rect) override;
    void clipToPath() override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer(double alpha) override;

    void setFillColor(const Color& color) override;
    void setStrokeColor(const Color& color) override;
    void setLineWidth(double width) override;
    void setLineDash(double phase, const std::vector<double>& lengths) override;
    void setAntialias(bool on) override;
    void setLineCap(LineCap cap) override;
    void setLineJoin(LineJoin join) override;

    void clearRect(const Rect& rect) override;
    void fillEllipse(const Rect& rect) override;
    void strokeEllipse(const Rect& rect) override;

    void beginPath() override;
    void moveTo(Point p) override;
    void lineTo(Point p) override;
    void addArc(Point center, double radius, double startAngle, double endAngle,
                bool clockwise) override;
    void addRect(const Rect& rect) override;
    void addRoundedRect(const Rect& rect, double radius) override;
    void closePath() override;
    void fillPath() override;
    void strokePath() override;
    void fillAndStrokePath() override;

    void drawLinearGradient(Point start, Point end,
                            const std::vector<GradientStop>& stops) override;
    void drawImage(const Image& image, const Rect& rect) override;
    void drawImageShape(const Image& image, const Rect& rect, const Color& color) override;
    void maskWithImage(const Image& mask) override;

    using Canvas::drawText;
    void drawText(const std::string& text, Point topLeft, const Font& font,
                  const Color& color) override;

  private:
    // Adds one step to the sum.
    void note(int step, std::initializer_list<double> values);
    void noteColor(const Color& color);

    std::uint64_t print_ = 0;
};

}  // namespace gfx
