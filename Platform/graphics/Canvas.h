#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/graphics/CairoHandles.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/GradientStop.h"
#include "Platform/graphics/LineBreakMode.h"
#include "Platform/graphics/Rect.h"
#include "Platform/graphics/TextAlignment.h"

namespace gfx {

class Image;

// A drawing surface in points (y down) over a bitmap of its own. Paths are consumed by the
// operation that fills, strokes or clips them. Angles are in radians; `clockwise` is as seen on
// the screen.
class Canvas {
  public:
    enum class LineCap { Butt, Round, Square };
    enum class LineJoin { Miter, Round, Bevel };

    // A transparent bitmap of size x scale pixels.
    explicit Canvas(Size size, double scale = 1);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    // A copy of the pixels drawn so far.
    std::shared_ptr<Image> makeImage() const;
    // The pixels drawn on the canvas, which ends: its bitmap becomes the picture, uncopied.
    static std::shared_ptr<Image> takeImage(std::unique_ptr<Canvas> canvas);
    // The pixels drawn so far (premultiplied ARGB rows), valid until the next drawing.
    std::string_view pixels() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Bytes from one row of pixels() to the next.
    int rowBytes() const;
    // The pixels drawn so far as PNG bytes; nullopt when encoding failed.
    std::optional<std::string> pngData() const;
    // The same, deflated for speed rather than size (QuickPng): for pictures sent at every
    // change, such as the browser display's.
    std::optional<std::string> quickPngData() const;
    // The same of a rectangle of pixels inside the bitmap, with its alpha where a pixel is not
    // opaque.
    std::optional<std::string> quickPngData(int x, int y, int width, int height) const;
    // Transparent again, with no transform, clip or saved state: a canvas kept for the next
    // picture of the same size spares allocating (and the kernel clearing) a new bitmap.
    void reset();
    // Copies a rectangle of pixels from a canvas of the same size and scale.
    void copyPixels(const Canvas& from, int x, int y, int width, int height);

    // A canvas that paints nothing and only sums up what it is asked to draw, step by step:
    // two drawings that sum up alike, started alike at the same place, paint the same pixels.
    // It tells what a view's drawing changed without painting it.
    static std::unique_ptr<Canvas> fingerprinting();
    bool isFingerprinting() const { return fingerprinting_; }
    std::uint64_t fingerprint() const { return print_; }
    // Starts a new sum, for a drawing that starts with this fill colour.
    void restartFingerprint(const Color& fill);
    // Whether drawing inside the rectangle (in user space) may touch a pixel the clip lets
    // through: what lies wholly outside need not be drawn.
    bool clipMeets(const Rect& rect) const;

    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void clipToRect(const Rect& rect);
    void clipToPath();
    // Everything drawn until the matching end is composed at once with this opacity.
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    void setLineWidth(double width);
    // Empty lengths draw solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setAntialias(bool on);
    // Butt ends and mitred corners unless set.
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);

    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    // Makes the rectangle transparent.
    void clearRect(const Rect& rect);
    void fillEllipse(const Rect& rect);
    void strokeEllipse(const Rect& rect);

    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double radius);
    void closePath();
    void fillPath();
    void strokePath();
    void fillAndStrokePath();

    // Paints the whole current clip with the gradient along start..end, leaving what lies
    // beyond its ends unpainted.
    void drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops);

    // Scales the picture into the rectangle; a stretchable picture keeps its caps.
    void drawImage(const Image& image, const Rect& rect);
    // Paints the colour through the picture's shape (its alpha), scaled into the rectangle: a
    // picture used as a template, as controls draw their symbols in their own ink.
    void drawImageShape(const Image& image, const Rect& rect, const Color& color);
    // Keeps what was drawn where the mask picture (drawn over the whole canvas) is dark and
    // clears it where the mask is white or transparent, in between in proportion.
    void maskWithImage(const Image& mask);

    // One line with its top-left corner at the point.
    void drawText(const std::string& text, Point topLeft, const Font& font, const Color& color);
    // Wrapped (maxLines 0: as many as the text needs) and aligned in the rectangle, starting at
    // its top; returns the size used. Measuring uses the process-wide text measurer.
    Size drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                  TextAlignment alignment, LineBreakMode mode, int maxLines = 0);

  private:
    // A new drawing context on the surface: points scaled to pixels, lines one point wide.
    void startContext();
    void useColor(const Color& color);
    void drawImagePart(const Image& image, const Rect& source, const Rect& dest);
    // Adds one step to the fingerprint.
    void note(int step, std::initializer_list<double> values);
    void noteColor(const Color& color);

    Size size_;
    double scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    std::vector<std::pair<Color, Color>> savedColors_;
    bool fingerprinting_ = false;
    std::uint64_t print_ = 0;
};

}  // namespace gfx
