#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/graphics/CairoHandles.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Size.h"

namespace gfx {

// An immutable bitmap with a scale (pixels per point) and, for stretchable pictures, the caps
// that stay unscaled: the column at leftCapWidth and the row at topCapHeight are stretched.
class Image {
  public:
    // Takes over one reference to an ARGB32 image surface.
    Image(cairo_surface_t* surface, double scale);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Pictures come from files the person did not make here too (received files, restored
    // backups, the photo album), where a few bytes may declare tens of thousands of pixels a
    // side. None is drawn larger than a tablet's screen at two pixels a point, either way up: a
    // JPEG is reduced while it is decoded to fit within kMaxPixels. A picture decoded whole (a
    // PNG, a GIF, a JPEG whose decoding holds the whole picture: progressive, or in several
    // scans) is refused above kMaxWholePixels, where a camera's photo fits.
    static constexpr std::int64_t kMaxPixels = 2048 * 2048;
    static constexpr std::int64_t kMaxWholePixels = 4 * kMaxPixels;

    // Transparent pixels.
    static std::shared_ptr<Image> blank(int pixelWidth, int pixelHeight, double scale = 1);
    // PNG, JPEG or GIF (its first frame), told apart by their first bytes; nullptr when the bytes
    // are none of them, broken or above the budget.
    static std::shared_ptr<Image> fromData(const std::string& bytes, double scale = 1);
    static std::shared_ptr<Image> fromFile(const std::string& path, double scale = 1);
    // The same, except that a PNG is decoded when its pixels are first asked for (drawn,
    // encoded, read): the application's own pictures are all made at start and few of them are
    // ever drawn. Its size comes from its header; a PNG whose body then proves broken draws
    // transparent at that size, with a logged message.
    static std::shared_ptr<Image> fromFileWhenDrawn(const std::string& path, double scale = 1);

    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    std::shared_ptr<Image> stretchable(int leftCapWidth, int topCapHeight) const;
    // The picture at the largest size that fits in `box` (points) keeping its proportions,
    // redrawn at `scale` pixels per point; nullptr for an empty picture or box.
    std::shared_ptr<Image> scaledToFit(Size box, double scale) const;
    int leftCapWidth() const { return leftCap_; }
    int topCapHeight() const { return topCap_; }
    bool isStretchable() const { return leftCap_ > 0 || topCap_ > 0; }

    std::optional<std::string> pngData() const;
    bool writePng(const std::string& path) const;
    // Quality from 0 to 1; transparent pixels come out black.
    std::optional<std::string> jpegData(double quality) const;

    // The straight colour of one pixel, for checks; transparent outside the bitmap.
    Color pixel(int x, int y) const;

    // Decodes a picture made by fromFileWhenDrawn.
    cairo_surface_t* surface() const;
    // False only for a picture made by fromFileWhenDrawn whose pixels nothing has asked for.
    bool isDecoded() const;
    // Tells this picture from every other the process made, even one made later at the same
    // address: what a drawing's fingerprint names it by.
    std::uint64_t serial() const { return serial_; }

  private:
    class Deferred;

    // Null where deferred_ holds the pixels.
    cairo_surface_t* surface_;
    // Shared with the stretchable copies, so that the file is decoded once for all of them.
    std::shared_ptr<Deferred> deferred_;
    double scale_;
    std::uint64_t serial_;
    int leftCap_ = 0;
    int topCap_ = 0;
};

}  // namespace gfx
