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
//
// Each step that paints is also kept with the sum so far and the box it may paint in (in the
// canvas's points, with the transform and clip it is drawn under, widened for lines, smoothed
// edges and glyphs that reach beyond their advance): two drawings that sum up alike up to a
// step paint alike up to it, so where two drawings part, only the boxes of the steps from
// there on can differ.
class FingerprintCanvas final : public Canvas {
  public:
    struct Step {
        std::uint64_t print;  // the sum after the step
        Rect box;
    };

    FingerprintCanvas();

    std::uint64_t fingerprint() const { return print_; }
    // The painting steps since the restart.
    const std::vector<Step>& steps() const { return steps_; }
    // Starts a new sum, with no transform, clip or path.
    void restart();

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
    // What a drawing step is drawn under, in the canvas's points: the transform (scales and
    // moves only), the clip's box and the line's width.
    struct State {
        double sx = 1, sy = 1, tx = 0, ty = 0;
        Rect clip;
        double lineWidth = 1;
        bool miter = true;
    };

    // Adds one step to the sum.
    void note(int step, std::initializer_list<double> values);
    void noteColor(const Color& color);
    // Keeps a painting step with its box in user space, widened by `margin` user points.
    void paint(const Rect& box, double margin = 0);
    // Keeps a step that paints the path, widened by `margin` user points; the path is used up.
    void paintPath(double margin);
    // How far a stroke may reach beyond its path, in user points.
    double strokeMargin() const;
    Rect toCanvas(const Rect& r) const;
    void addToPath(const Rect& r);

    std::uint64_t print_ = 0;
    State state_;
    std::vector<State> saved_;
    // The box of the path so far, in the canvas's points; empty for none.
    Rect path_;
    bool hasPath_ = false;
    std::vector<Step> steps_;
};

}  // namespace gfx
