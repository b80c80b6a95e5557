#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/graphics/Rect.h"
#include "Platform/graphics/Size.h"

namespace gfx {
class Canvas;
class Image;
}  // namespace gfx

// The heart rate of a recorded range against time: a framed plot with time ticks from the
// range's start, value ticks, their labels and the curve, in colours for a light or a dark
// background. Pages embed it as a picture.
class HrGraphPicture {
  public:
    HrGraphPicture(std::vector<HrValue> data, double tmFrom, double tmTo, gfx::Size size);

    void setForDarkBgng(bool dark) { dark_ = dark; }
    // Places the plot, the value range and the ticks; call after changing the data.
    void refresh();
    void draw(gfx::Canvas& canvas) const;
    // Drawn at scale 1 on a clear background; null when the size holds no picture.
    std::shared_ptr<gfx::Image> image() const;
    std::optional<std::string> pngData() const;

    double valueToY(double value) const;
    double timeToX(double time) const;

    double minVal() const { return minVal_; }
    double maxVal() const { return maxVal_; }
    const std::vector<double>& majorTimeTicks() const { return xMajor_; }
    const std::vector<double>& minorTimeTicks() const { return xMinor_; }
    const std::vector<double>& dotTimeTicks() const { return xDots_; }
    const std::vector<double>& valueTicks() const { return yMajor_; }

    // A time label under the plot: its text and where it is written.
    struct Label {
        std::string text;
        gfx::Rect frame;
    };
    std::vector<Label> timeLabels() const;

  private:
    // A run of samples drawn as one line, each point a whole second and a value.
    struct Line {
        std::vector<std::pair<double, double>> points;
    };
    std::vector<Line> lines() const;
    void drawCurve(gfx::Canvas& canvas) const;
    void drawLabels(gfx::Canvas& canvas) const;

    std::vector<HrValue> data_;
    double tmFrom_, tmTo_;
    gfx::Size size_;
    bool dark_ = false;

    double maxRangeTm_ = 0;
    double minX_ = 0, maxX_ = 0, rangeX_ = 0;
    double minY_ = 0, maxY_ = 0, rangeY_ = 0;
    double minValReal_ = 0, maxValReal_ = 0;
    double minVal_ = 0, maxVal_ = 0, rangeVal_ = 0, midVal_ = 0;
    std::vector<double> xMajor_, xMinor_, xDots_, yMajor_;
};
