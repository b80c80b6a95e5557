#include "Platform/graphics/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/graphics/CairoText.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/QuickPng.h"
#include "Platform/graphics/SurfaceMemory.h"
#include "Platform/graphics/TextLayout.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/graphics/TextWatcher.h"

namespace gfx {
namespace {

TextWatcher* textWatcher = nullptr;

// The box in canvas points of a rectangle in the user space of the context.
Rect deviceRect(cairo_t* cr, double x0, double y0, double x1, double y1, double scale) {
    double xs[] = {x0, x1, x0, x1}, ys[] = {y0, y0, y1, y1};
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    return {minX / scale, minY / scale, (maxX - minX) / scale, (maxY - minY) / scale};
}

// Samples of the opaque colour of the surface's pixels in the rectangle (canvas points).
std::vector<Color> samples(cairo_surface_t* surface, const Rect& r, double scale) {
    std::vector<Color> out;
    if (r.isEmpty()) return out;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    if (!data) return out;
    constexpr int kColumns = 16, kRows = 4;
    for (int row = 0; row < kRows; ++row) {
        const int py = static_cast<int>((r.y + r.height * (row + 0.5) / kRows) * scale);
        for (int col = 0; col < kColumns; ++col) {
            const int px = static_cast<int>((r.x + r.width * (col + 0.5) / kColumns) * scale);
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            std::uint32_t argb;
            std::copy_n(data + py * stride + px * 4, 4, reinterpret_cast<unsigned char*>(&argb));
            // Premultiplied over black: the components are already what shows.
            out.push_back(Color::rgb(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                     (argb & 0xFF) / 255.0));
        }
    }
    return out;
}

// Tells the installed watcher of a line of text about to be drawn.
void watchText(cairo_t* cr, cairo_surface_t* surface, double scale, Size size,
               const std::string& text, Point topLeft, const Font& font, const Color& color) {
    const TextMeasurer& m = textMeasurer();
    DrawnText line{text, font, color, {}, {}, {}};
    line.box = deviceRect(cr, topLeft.x, topLeft.y, topLeft.x + m.width(text, font),
                          topLeft.y + m.lineHeight(font), scale);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    line.clip = deviceRect(cr, x0, y0, x1, y1, scale).intersection({{0, 0}, size});
    line.under = samples(surface, line.box.intersection(line.clip), scale);
    textWatcher->willDrawText(line);
}

// A picture drawn again and again at the same size of pixels (the window's background, theme
// pictures) is resampled once: its copy at that size is kept with the picture's surface and
// copied pixel for pixel from then on. The copy is resampled exactly as the drawing would be
// (the same filter, extend and mapping of pixels), so the pixels are the same. A pattern colour
// of the picture (the screens' background, the same photo as the window's) repeats the same
// copy: one window-sized copy where a pattern's own, resampled with its repeat, would hold a
// second one for the one row and column at its edges that differ. The stretched
// parts of a stretchable picture (a panel's middle and edges) are each a copy of their own, made
// at the first draw: resampled apart from where they stand, a part's pixels may differ from
// those resampled in place by a step of the filter's weights, so a part is always drawn from
// its copy and a screen drawn again has the pixels it had.
struct ScaledCopy {
    int width = 0, height = 0;
    // The part of the picture, in its pixels; empty for the whole picture.
    Rect part;
    cairo_surface_t* surface = nullptr;
};
struct ScaledCopies {
    // The copies, the one used last first; and the sizes asked for once, without a copy yet.
    std::vector<ScaledCopy> copies;
    std::vector<ScaledCopy> asked;
    ~ScaledCopies() {
        for (auto& c : copies) cairo_surface_destroy(c.surface);
    }
};
const cairo_user_data_key_t kScaledCopies{};
// Pixels of the smallest picture worth a copy.
constexpr int kSmallestCopied = 256 * 256;
// Copies kept of one picture: its sizes of the display's picture, of a snapshot and of a
// rotated window.
constexpr size_t kCopiesKept = 3;
// Pixels of the smallest stretched part worth a copy: a corner costs little to resample.
constexpr int kSmallestPartCopied = 64 * 64;
// Copies of parts kept of one picture: the parts of the panels of a few screens.
constexpr size_t kPartCopiesKept = 48;
// The most pixels of parts' copies kept of one picture (16 MB).
constexpr size_t kPartPixelsKept = 4 * 1024 * 1024;

// Drops the least recently used copies of the kind of `slot` (whole or part) over their
// budget, keeping room for one more.
void makeRoom(std::vector<ScaledCopy>& copies, const ScaledCopy& slot) {
    const bool part = !slot.part.isEmpty();
    const auto sameKind = [&](const ScaledCopy& c) { return c.part.isEmpty() != part; };
    for (;;) {
        size_t count = 0, pixels = static_cast<size_t>(slot.width) * slot.height;
        for (const auto& c : copies) {
            if (!sameKind(c)) continue;
            ++count;
            pixels += static_cast<size_t>(c.width) * c.height;
        }
        const bool over = part ? count >= kPartCopiesKept || (count > 0 && pixels > kPartPixelsKept)
                               : count >= kCopiesKept;
        if (!over) return;
        const auto last = std::find_if(copies.rbegin(), copies.rend(), sameKind);
        cairo_surface_destroy(last->surface);
        copies.erase(std::next(last).base());
    }
}

// The picture's pixels (or its part's, in its pixels) resampled to width × height, the edges
// padded; nullptr when cairo fails, or the first time that the whole picture is asked for at
// that size unless `now`.
cairo_surface_t* scaledCopy(cairo_surface_t* picture, const Rect& part, int width, int height,
                            bool now = false) {
    auto* copies = static_cast<ScaledCopies*>(cairo_surface_get_user_data(picture, &kScaledCopies));
    if (!copies) {
        copies = new ScaledCopies;
        if (cairo_surface_set_user_data(picture, &kScaledCopies, copies, [](void* data) {
                delete static_cast<ScaledCopies*>(data);
            }) != CAIRO_STATUS_SUCCESS) {
            delete copies;
            return nullptr;
        }
    }
    const auto same = [&](const ScaledCopy& c) {
        return c.width == width && c.height == height && c.part == part;
    };
    if (auto it = std::find_if(copies->copies.begin(), copies->copies.end(), same);
        it != copies->copies.end()) {
        std::rotate(copies->copies.begin(), it, it + 1);
        return copies->copies.front().surface;
    }
    // Drawn at a size once (a start's snapshot), the picture is resampled in place: a copy
    // pays off from the second time on. A pattern is always drawn from the copy, which its
    // repeat resampled in place would not equal at the edges.
    auto& asked = copies->asked;
    if (!part.isEmpty() || now) {
    } else if (auto it = std::find_if(asked.begin(), asked.end(), same); it != asked.end()) {
        asked.erase(it);
    } else {
        asked.insert(asked.begin(), {width, height, part, nullptr});
        if (asked.size() > kCopiesKept) asked.pop_back();
        return nullptr;
    }
    ScaledCopy slot{width, height, part, nullptr};
    makeRoom(copies->copies, slot);
    slot.surface = SurfaceMemory::createArgb32(width, height);
    cairo_t* cr = cairo_create(slot.surface);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(picture);
    cairo_matrix_t m;
    const Rect from = part.isEmpty()
                          ? Rect{0, 0, static_cast<double>(cairo_image_surface_get_width(picture)),
                                 static_cast<double>(cairo_image_surface_get_height(picture))}
                          : part;
    cairo_matrix_init_translate(&m, from.x, from.y);
    cairo_matrix_scale(&m, from.width / width, from.height / height);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_flush(slot.surface);
    if (cairo_surface_status(slot.surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(slot.surface);
        return nullptr;
    }
    copies->copies.insert(copies->copies.begin(), slot);
    return slot.surface;
}

// An opaque picture composed over the canvas covers it: each pixel is the picture's own. Cairo
// copies a source it knows to be opaque (a surface of colour alone), but blends an ARGB32 one
// pixel by pixel even when no pixel of it lets anything through, several times the work over a
// window-sized picture (the window's background photo, drawn under every damaged part). So a
// large picture whose every pixel is opaque is drawn through a colour-only surface over the
// same bytes: the same pixels, copied. Told once per picture and kept with its surface.
struct OpaqueView {
    cairo_surface_t* surface = nullptr;  // null: some pixel lets something through
    ~OpaqueView() {
        if (surface) cairo_surface_destroy(surface);
    }
};
const cairo_user_data_key_t kOpaqueView{};

// The picture itself, or its colour-only view when every pixel is opaque.
cairo_surface_t* opaqueView(cairo_surface_t* picture) {
    if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) return picture;
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    // Small pictures cost little to blend.
    if (width * height < kSmallestPartCopied) return picture;
    if (auto* known = static_cast<OpaqueView*>(cairo_surface_get_user_data(picture, &kOpaqueView)))
        return known->surface ? known->surface : picture;
    auto* view = new OpaqueView;
    if (cairo_surface_set_user_data(picture, &kOpaqueView, view, [](void* data) {
            delete static_cast<OpaqueView*>(data);
        }) != CAIRO_STATUS_SUCCESS) {
        delete view;
        return picture;
    }
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    if (!data) return picture;
    std::uint32_t all = 0xff000000u;
    for (int y = 0; y < height && all == 0xff000000u; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) all &= row[x];
        all &= 0xff000000u;
    }
    if (all != 0xff000000u) return picture;
    cairo_surface_t* opaque =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, width, height, stride);
    if (cairo_surface_status(opaque) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(opaque);
        return picture;
    }
    view->surface = opaque;
    return opaque;
}

bool whole(double v) {
    return std::abs(v - std::round(v)) < 1e-6;
}

// The context's transformation when it only scales (alike both ways) and moves.
std::optional<cairo_matrix_t> plainScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.xx != m.yy) return std::nullopt;
    return m;
}

// One pixel of the picture stretched over a box of the canvas's pixels (a panel's middle), where
// the pixels around it are the same: resampling blends it only with those, so the box takes its
// colour. It is painted as a colour, which cairo neither resamples, keeps a copy of nor blends
// pixel by pixel. False, with nothing drawn, where the pixels around it differ.
bool drawPixel(cairo_t* cr, cairo_surface_t* picture, int x, int y, const Rect& box) {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if (x < 0 || y < 0 || x >= width || y >= height ||
        cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    if (!data) return false;
    const int stride = cairo_image_surface_get_stride(picture);
    const auto at = [&](int px, int py) {
        // Beyond the picture's edge, resampling repeats the edge's pixels.
        px = std::clamp(px, 0, width - 1);
        py = std::clamp(py, 0, height - 1);
        std::uint32_t p = 0;
        std::memcpy(&p, data + static_cast<size_t>(py) * stride + static_cast<size_t>(px) * 4,
                    sizeof p);
        return p;
    };
    std::uint32_t pixel = at(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (at(x + dx, y + dy) != pixel) return false;
        }
    }
    cairo_surface_t* one = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(&pixel), CAIRO_FORMAT_ARGB32, 1, 1, 4);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(one);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_surface_finish(one);
    cairo_surface_destroy(one);
    return true;
}

// The picture, or a part of it, over whole pixels of the canvas, from its copy at that size;
// false when it is not drawn that way.
bool drawImageCopy(cairo_t* cr, const Image& image, const Rect& src, const Rect& dst) {
    const Size is = image.size();
    const bool wholePicture =
        src.x == 0 && src.y == 0 && src.width == is.width && src.height == is.height;
    const auto ctm = plainScale(cr);
    if (!ctm) return false;
    const double x0 = ctm->xx * dst.x + ctm->x0, x1 = ctm->xx * (dst.x + dst.width) + ctm->x0;
    const double y0 = ctm->yy * dst.y + ctm->y0, y1 = ctm->yy * (dst.y + dst.height) + ctm->y0;
    if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1)) return false;
    const int width = static_cast<int>(std::round(x1 - x0));
    const int height = static_cast<int>(std::round(y1 - y0));
    if (width < 1 || height < 1) return false;
    // A picture at its own size needs no copy; small ones (icons) cost little to resample and
    // are often drawn at several sizes.
    cairo_surface_t* pixels = nullptr;
    if (wholePicture) {
        const bool own = width == image.pixelWidth() && height == image.pixelHeight();
        if (!own && image.pixelWidth() * image.pixelHeight() < kSmallestCopied) return false;
        pixels = own ? image.surface() : scaledCopy(image.surface(), {}, width, height);
    } else {
        if (width * height < kSmallestPartCopied) return false;
        const double s = image.scale();
        const Rect from{src.x * s, src.y * s, src.width * s, src.height * s};
        if (from.width == 1 && from.height == 1 && whole(from.x) && whole(from.y) &&
            drawPixel(cr, image.surface(), static_cast<int>(std::round(from.x)),
                      static_cast<int>(std::round(from.y)),
                      {std::round(x0), std::round(y0), static_cast<double>(width),
                       static_cast<double>(height)}))
            return true;
        pixels = scaledCopy(image.surface(), from, width, height);
    }
    if (!pixels) return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, std::round(x0), std::round(y0), width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, opaqueView(pixels), std::round(x0), std::round(y0));
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace

void setTextWatcher(TextWatcher* watcher) {
    textWatcher = watcher;
}

Canvas::Canvas(Size size, double scale)
    : size_(size),
      scale_(scale),
      surface_(SurfaceMemory::createArgb32(
          std::max(1, static_cast<int>(std::ceil(size.width * scale))),
          std::max(1, static_cast<int>(std::ceil(size.height * scale))))),
      cr_(nullptr) {
    startContext();
}

void Canvas::startContext() {
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale_, scale_);
    cairo_set_line_width(cr_, 1);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::shared_ptr<Image> Canvas::makeImage() const {
    cairo_surface_flush(surface_);
    int w = cairo_image_surface_get_width(surface_);
    int h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* copy = SurfaceMemory::createArgb32(w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<Image>(copy, scale_);
}

std::shared_ptr<Image> Canvas::takeImage(std::unique_ptr<Canvas> canvas) {
    cairo_surface_flush(canvas->surface_);
    // The picture's own reference; the canvas drops its own as it goes.
    auto image = std::make_shared<Image>(cairo_surface_reference(canvas->surface_), canvas->scale_);
    canvas.reset();
    return image;
}

std::string_view Canvas::pixels() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    if (!data) return {};
    const auto size = static_cast<size_t>(cairo_image_surface_get_stride(surface_)) *
                      cairo_image_surface_get_height(surface_);
    return {reinterpret_cast<const char*>(data), size};
}

std::optional<std::string> Canvas::pngData() const {
    cairo_surface_flush(surface_);
    // The image takes its own reference to the surface and reads it without copying.
    return Image(cairo_surface_reference(surface_), scale_).pngData();
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

int Canvas::rowBytes() const {
    return cairo_image_surface_get_stride(surface_);
}

std::optional<std::string> Canvas::quickPngData() const {
    if (auto png = QuickPng::ofRegion(surface_, 0, 0, pixelWidth(), pixelHeight())) return png;
    return pngData();
}

std::optional<std::string> Canvas::quickPngData(int x, int y, int width, int height) const {
    return QuickPng::ofRegion(surface_, x, y, width, height);
}

void Canvas::reset() {
    cairo_destroy(cr_);
    savedColors_.clear();
    fill_ = Color::black();
    stroke_ = Color::black();
    startContext();
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool Canvas::clipMeets(const Rect& r) const {
    // A watcher hears of every text, drawn inside the picture or not.
    if (textWatcher) return true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return r.x < x1 && r.maxX() > x0 && r.y < y1 && r.maxY() > y0;
}

void Canvas::copyPixels(const Canvas& from, int x, int y, int width, int height) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    copyPixels(from, x, y, x, y, width, height);
}

void Canvas::copyPixels(const Canvas& from, int fromX, int fromY, int x, int y, int width,
                        int height) {
    if (fromX < 0 || fromY < 0 || x < 0 || y < 0) return;
    width = std::min({width, pixelWidth() - x, from.pixelWidth() - fromX});
    height = std::min({height, pixelHeight() - y, from.pixelHeight() - fromY});
    if (width <= 0 || height <= 0) return;
    cairo_surface_flush(surface_);
    cairo_surface_flush(from.surface_);
    const unsigned char* src = cairo_image_surface_get_data(from.surface_);
    unsigned char* dst = cairo_image_surface_get_data(surface_);
    const int srcStride = cairo_image_surface_get_stride(from.surface_);
    const int dstStride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < height; ++row)
        std::memcpy(
            dst + static_cast<size_t>(y + row) * dstStride + static_cast<size_t>(x) * 4,
            src + static_cast<size_t>(fromY + row) * srcStride + static_cast<size_t>(fromX) * 4,
            static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, width, height);
}

void Canvas::appendPixels(int x, int y, int width, int height,
                          std::vector<std::uint32_t>& out) const {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > pixelWidth() ||
        y + height > pixelHeight())
        return;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < height; ++row) {
        const auto* line =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y + row) * stride) +
            x;
        out.insert(out.end(), line, line + width);
    }
}

const std::uint32_t* Canvas::putPixels(const std::uint32_t* in, int x, int y, int width,
                                       int height) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > pixelWidth() ||
        y + height > pixelHeight())
        return in;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int row = 0; row < height; ++row, in += width)
        std::memcpy(data + static_cast<size_t>(y + row) * stride + static_cast<size_t>(x) * 4, in,
                    static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, width, height);
    return in;
}

void Canvas::save() {
    cairo_save(cr_);
    savedColors_.emplace_back(fill_, stroke_);
}

void Canvas::restore() {
    if (savedColors_.empty()) return;
    cairo_restore(cr_);
    fill_ = savedColors_.back().first;
    stroke_ = savedColors_.back().second;
    savedColors_.pop_back();
}

void Canvas::translate(double dx, double dy) {
    cairo_translate(cr_, dx, dy);
}

void Canvas::scaleBy(double sx, double sy) {
    cairo_scale(cr_, sx, sy);
}

void Canvas::clipToRect(const Rect& r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);
}

void Canvas::clipToRectsCleared(const std::vector<Rect>& rects) {
    cairo_new_path(cr_);
    for (const auto& r : rects) cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::clipToPath() {
    cairo_clip(cr_);
}

void Canvas::beginTransparencyLayer() {
    cairo_push_group(cr_);
}

void Canvas::endTransparencyLayer(double alpha) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
}

void Canvas::setFillColor(const Color& c) {
    fill_ = c;
}

void Canvas::setStrokeColor(const Color& c) {
    stroke_ = c;
}

void Canvas::setLineWidth(double w) {
    cairo_set_line_width(cr_, w);
}

void Canvas::setLineDash(double phase, const std::vector<double>& lengths) {
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void Canvas::setAntialias(bool on) {
    cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Canvas::setLineCap(LineCap cap) {
    switch (cap) {
        case LineCap::Butt:
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
            break;
        case LineCap::Round:
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
            break;
        case LineCap::Square:
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
            break;
    }
}

void Canvas::setLineJoin(LineJoin join) {
    switch (join) {
        case LineJoin::Miter:
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
            break;
        case LineJoin::Round:
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            break;
        case LineJoin::Bevel:
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL);
            break;
    }
}

void Canvas::useColor(const Color& c) {
    if (!c.pattern) {
        cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha);
        return;
    }
    cairo_pattern_t* p = nullptr;
    cairo_matrix_t m;
    // At whole pixels of the canvas, the picture's copy at the canvas's pixel size repeats
    // pixel for pixel.
    if (const auto ctm = plainScale(cr_); ctm && whole(ctm->x0) && whole(ctm->y0)) {
        const double w = c.pattern->pixelWidth() * ctm->xx / c.pattern->scale();
        const double h = c.pattern->pixelHeight() * ctm->xx / c.pattern->scale();
        const int width = static_cast<int>(std::round(w));
        const int height = static_cast<int>(std::round(h));
        if (whole(w) && whole(h) && w >= 1 && h >= 1 &&
            c.pattern->pixelWidth() * c.pattern->pixelHeight() >= kSmallestCopied) {
            // A picture made at the canvas's pixel size repeats as it is.
            cairo_surface_t* copy =
                width == c.pattern->pixelWidth() && height == c.pattern->pixelHeight()
                    ? c.pattern->surface()
                    : scaledCopy(c.pattern->surface(), {}, width, height, true);
            if (copy) {
                p = cairo_pattern_create_for_surface(opaqueView(copy));
                cairo_matrix_init_scale(&m, ctm->xx, ctm->xx);
            }
        }
    }
    if (!p) {
        p = cairo_pattern_create_for_surface(c.pattern->surface());
        cairo_matrix_init_scale(&m, c.pattern->scale(), c.pattern->scale());
    }
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr_, p);
    cairo_pattern_destroy(p);
}

void Canvas::fillRect(const Rect& r) {
    beginPath();
    addRect(r);
    fillPath();
}

void Canvas::strokeRect(const Rect& r) {
    beginPath();
    addRect(r);
    strokePath();
}

void Canvas::clearRect(const Rect& r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas::fillEllipse(const Rect& r) {
    beginPath();
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, std::max(r.width, 1e-9) / 2, std::max(r.height, 1e-9) / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    fillPath();
}

void Canvas::strokeEllipse(const Rect& r) {
    beginPath();
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, std::max(r.width, 1e-9) / 2, std::max(r.height, 1e-9) / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    strokePath();
}

void Canvas::beginPath() {
    cairo_new_path(cr_);
}

void Canvas::moveTo(Point p) {
    cairo_move_to(cr_, p.x, p.y);
}

void Canvas::lineTo(Point p) {
    cairo_line_to(cr_, p.x, p.y);
}

void Canvas::addArc(Point c, double radius, double start, double end, bool clockwise) {
    // With y down, cairo's increasing angles turn clockwise on the screen.
    if (clockwise) {
        cairo_arc(cr_, c.x, c.y, radius, start, end);
    } else {
        cairo_arc_negative(cr_, c.x, c.y, radius, start, end);
    }
}

void Canvas::addRect(const Rect& r) {
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
}

void Canvas::addRoundedRect(const Rect& r, double radius) {
    double rad = std::min({radius, r.width / 2, r.height / 2});
    if (rad <= 0) {
        addRect(r);
        return;
    }
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, r.maxX() - rad, r.y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr_, r.maxX() - rad, r.maxY() - rad, rad, 0, M_PI / 2);
    cairo_arc(cr_, r.x + rad, r.maxY() - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr_, r.x + rad, r.y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::closePath() {
    cairo_close_path(cr_);
}

void Canvas::fillPath() {
    useColor(fill_);
    cairo_fill(cr_);
}

void Canvas::strokePath() {
    useColor(stroke_);
    cairo_stroke(cr_);
}

void Canvas::fillAndStrokePath() {
    useColor(fill_);
    cairo_fill_preserve(cr_);
    strokePath();
}

void Canvas::drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    // Cairo pads gradients by default; beyond the ends stays unpainted here.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    for (const auto& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.location, s.color.red, s.color.green, s.color.blue,
                                          s.color.alpha);
    }
    cairo_set_source(cr_, p);
    cairo_paint(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::drawImagePart(const Image& image, const Rect& src, const Rect& dst) {
    if (src.isEmpty() || dst.isEmpty()) return;
    if (drawImageCopy(cr_, image, src, dst)) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, dst.x, dst.y, dst.width, dst.height);
    cairo_clip(cr_);
    cairo_translate(cr_, dst.x, dst.y);
    cairo_scale(cr_, dst.width / src.width, dst.height / src.height);
    cairo_set_source_surface(cr_, image.surface(), 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr_);
    cairo_matrix_t m;
    // Source coordinates are in pixels; src is in points.
    cairo_matrix_init_scale(&m, image.scale(), image.scale());
    cairo_matrix_translate(&m, src.x, src.y);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::drawImageShape(const Image& image, const Rect& rect, const Color& color) {
    const Size is = image.size();
    if (rect.isEmpty() || is.width <= 0 || is.height <= 0) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr_);
    useColor(color);
    cairo_translate(cr_, rect.x, rect.y);
    // The mask's coordinates are in pixels of the picture.
    cairo_scale(cr_, rect.width / (is.width * image.scale()),
                rect.height / (is.height * image.scale()));
    cairo_mask_surface(cr_, image.surface(), 0, 0);
    cairo_restore(cr_);
}

void Canvas::drawImage(const Image& image, const Rect& rect) {
    Size is = image.size();
    if (!image.isStretchable()) {
        drawImagePart(image, {0, 0, is.width, is.height}, rect);
        return;
    }
    // Caps are counted in points of the picture; the one column (row) after the left (top)
    // cap stretches, a cap of 0 stretches the whole width (height).
    double l = image.leftCapWidth(), t = image.topCapHeight();
    double xs[4], xd[4], ys[4], yd[4];
    auto split = [](double cap, double src, double dst, double* s, double* d) {
        if (cap <= 0 || cap + 1 > src) {
            s[0] = 0, s[1] = 0, s[2] = src, s[3] = src;
            d[0] = 0, d[1] = 0, d[2] = dst, d[3] = dst;
            return;
        }
        double right = src - cap - 1;
        double stretch = std::max(0.0, dst - cap - right);
        s[0] = 0, s[1] = cap, s[2] = cap + 1, s[3] = src;
        d[0] = 0, d[1] = std::min(cap, dst), d[2] = std::min(cap, dst) + stretch, d[3] = dst;
    };
    split(l, is.width, rect.width, xs, xd);
    split(t, is.height, rect.height, ys, yd);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect src{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            Rect dst{rect.x + xd[col], rect.y + yd[row], xd[col + 1] - xd[col],
                     yd[row + 1] - yd[row]};
            drawImagePart(image, src, dst);
        }
    }
}

void Canvas::maskWithImage(const Image& mask) {
    cairo_surface_flush(surface_);
    const int w = cairo_image_surface_get_width(surface_);
    const int h = cairo_image_surface_get_height(surface_);
    // The mask picture at the canvas's pixel size, then its darkness as coverage.
    cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(drawn);
    cairo_scale(cr, static_cast<double>(w) / mask.pixelWidth(),
                static_cast<double>(h) / mask.pixelHeight());
    cairo_set_source_surface(cr, mask.surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(drawn);
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    const unsigned char* src = cairo_image_surface_get_data(drawn);
    unsigned char* dst = cairo_image_surface_get_data(coverage);
    const int srcStride = cairo_image_surface_get_stride(drawn);
    const int dstStride = cairo_image_surface_get_stride(coverage);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied: alpha less the mean of the colours is alpha x (1 - lightness).
            const std::uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            const int mean = (static_cast<int>((p >> 16) & 0xff) +
                              static_cast<int>((p >> 8) & 0xff) + static_cast<int>(p & 0xff)) /
                             3;
            dst[y * dstStride + x] = static_cast<unsigned char>(std::max(0, a - mean));
        }
    }
    cairo_surface_mark_dirty(coverage);
    cairo_surface_destroy(drawn);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_reset_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(cr_, 0, 0, 0, 1);
    cairo_mask_surface(cr_, coverage, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(coverage);
}

void Canvas::drawText(const std::string& text, Point topLeft, const Font& font,
                      const Color& color) {
    if (text.empty()) return;
    if (textWatcher) watchText(cr_, surface_, scale_, size_, text, topLeft, font, color);
    useColor(color);
    cairo_new_path(cr_);
    cairo_move_to(cr_, topLeft.x, topLeft.y + textMeasurer().ascent(font));
    showCairoText(cr_, text, font);
    cairo_new_path(cr_);
}

Size Canvas::drawText(const std::string& text, const Rect& rect, const Font& font,
                      const Color& color, TextAlignment alignment, LineBreakMode mode,
                      int maxLines) {
    const TextMeasurer& m = textMeasurer();
    double lineHeight = m.lineHeight(font);
    auto lines = layoutLines(text, font, rect.width, maxLines, mode, m);
    double widest = 0;
    double y = rect.y;
    for (const auto& line : lines) {
        double w = m.width(line, font);
        widest = std::max(widest, w);
        double x = rect.x;
        if (alignment == TextAlignment::Center) x += (rect.width - w) / 2;
        if (alignment == TextAlignment::Right) x += rect.width - w;
        drawText(line, {x, y}, font, color);
        y += lineHeight;
    }
    return {widest, y - rect.y};
}

}  // namespace gfx
