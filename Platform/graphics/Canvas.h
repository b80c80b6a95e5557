#pragma once

#include <cstdint>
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
// the screen. The drawing operations are virtual for canvases that do something else with a
// drawing than paint it (FingerprintCanvas).
class Canvas {
  public:
    enum class LineCap { Butt, Round, Square };
    enum class LineJoin { Miter, Round, Bevel };

    // A transparent bitmap of size x scale pixels.
    explicit Canvas(Size size, double scale = 1);
    virtual ~Canvas();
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
    // Copies the rectangle at (fromX, fromY) of another canvas to (x, y) of this one.
    void copyPixels(const Canvas& from, int fromX, int fromY, int x, int y, int width, int height);
    // Appends a rectangle of pixels inside the bitmap to `out`, row after row; putPixels writes
    // such a rectangle back from `in` and returns the pixels after it.
    void appendPixels(int x, int y, int width, int height, std::vector<std::uint32_t>& out) const;
    const std::uint32_t* putPixels(const std::uint32_t* in, int x, int y, int width, int height);

    // Whether drawing inside the rectangle (in user space) may touch a pixel the clip lets
    // through: what lies wholly outside need not be drawn.
    virtual bool clipMeets(const Rect& rect) const;

    virtual void save();
    virtual void restore();
    virtual void translate(double dx, double dy);
    virtual void scaleBy(double sx, double sy);
    virtual void clipToRect(const Rect& rect);
    virtual void clipToPath();
    // Clips to the rectangles together and makes all they hold transparent: many parts of a
    // picture drawn again at once. A bitmap's only.
    void clipToRectsCleared(const std::vector<Rect>& rects);
    // Everything drawn until the matching end is composed at once with this opacity.
    virtual void beginTransparencyLayer();
    virtual void endTransparencyLayer(double alpha);

    virtual void setFillColor(const Color& color);
    virtual void setStrokeColor(const Color& color);
    virtual void setLineWidth(double width);
    // Empty lengths draw solid lines.
    virtual void setLineDash(double phase, const std::vector<double>& lengths);
    virtual void setAntialias(bool on);
    // Butt ends and mitred corners unless set.
    virtual void setLineCap(LineCap cap);
    virtual void setLineJoin(LineJoin join);

    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    // Makes the rectangle transparent.
    virtual void clearRect(const Rect& rect);
    virtual void fillEllipse(const Rect& rect);
    virtual void strokeEllipse(const Rect& rect);

    virtual void beginPath();
    virtual void moveTo(Point p);
    virtual void lineTo(Point p);
    virtual void addArc(Point center, double radius, double startAngle, double endAngle,
                        bool clockwise);
    virtual void addRect(const Rect& rect);
    virtual void addRoundedRect(const Rect& rect, double radius);
    virtual void closePath();
    virtual void fillPath();
    virtual void strokePath();
    virtual void fillAndStrokePath();

    // Paints the whole current clip with the gradient along start..end, leaving what lies
    // beyond its ends unpainted.
    virtual void drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops);

    // Scales the picture into the rectangle; a stretchable picture keeps its caps.
    virtual void drawImage(const Image& image, const Rect& rect);
    // Paints the colour through the picture's shape (its alpha), scaled into the rectangle: a
    // picture used as a template, as controls draw their symbols in their own ink.
    virtual void drawImageShape(const Image& image, const Rect& rect, const Color& color);
    // Keeps what was drawn where the mask picture (drawn over the whole canvas) is dark and
    // clears it where the mask is white or transparent, in between in proportion.
    virtual void maskWithImage(const Image& mask);

    // One line with its top-left corner at the point.
    virtual void drawText(const std::string& text, Point topLeft, const Font& font,
                          const Color& color);
    // Wrapped (maxLines 0: as many as the text needs) and aligned in the rectangle, starting at
    // its top; returns the size used. Measuring uses the process-wide text measurer.
    Size drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                  TextAlignment alignment, LineBreakMode mode, int maxLines = 0);

  private:
    // A new drawing context on the surface: points scaled to pixels, lines one point wide.
    void startContext();
    void useColor(const Color& color);
    void drawImagePart(const Image& image, const Rect& source, const Rect& dest);

    Size size_;
    double scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    std::vector<std::pair<Color, Color>> savedColors_;
};

}  // namespace gfx
