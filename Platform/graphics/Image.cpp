#include "Platform/graphics/Image.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/GifReader.h"

namespace gfx {
namespace {

struct ReadCursor {
    const std::string* bytes;
    size_t pos;
};

cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length) {
    auto* cur = static_cast<ReadCursor*>(closure);
    if (cur->pos + length > cur->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cur->bytes->data() + cur->pos, length);
    cur->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* decodePng(const std::string& bytes) {
    ReadCursor cur{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFromString, &cur);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

cairo_surface_t* decodeJpeg(const std::string& bytes) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    cairo_surface_t* s = nullptr;
    if (tjDecompressHeader3(tj, src, bytes.size(), &width, &height, &subsamp, &colorspace) == 0 &&
        width > 0 && height > 0) {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_flush(s);
        // Opaque BGRA is the byte order of cairo's ARGB32 on little-endian machines.
        if (tjDecompress2(tj, src, bytes.size(), cairo_image_surface_get_data(s), width,
                          cairo_image_surface_get_stride(s), height, TJPF_BGRA, 0) != 0) {
            cairo_surface_destroy(s);
            s = nullptr;
        } else {
            cairo_surface_mark_dirty(s);
        }
    }
    tjDestroy(tj);
    return s;
}

}  // namespace

Image::Image(cairo_surface_t* surface, double scale) : surface_(surface), scale_(scale) {}

Image::~Image() {
    cairo_surface_destroy(surface_);
}

std::shared_ptr<Image> Image::blank(int pixelWidth, int pixelHeight, double scale) {
    return std::make_shared<Image>(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(pixelWidth, 1),
                                   std::max(pixelHeight, 1)),
        scale);
}

std::shared_ptr<Image> Image::fromData(const std::string& bytes, double scale) {
    cairo_surface_t* s = nullptr;
    if (bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0) {
        s = decodePng(bytes);
    } else if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
               static_cast<unsigned char>(bytes[1]) == 0xD8) {
        s = decodeJpeg(bytes);
    }
    // A GIF gives its first frame.
    if (!s && GifReader::isGif(bytes)) {
        auto gif = GifReader::read(bytes, scale);
        return gif ? gif->firstFrame : nullptr;
    }
    if (!s) return nullptr;
    return std::make_shared<Image>(s, scale);
}

std::shared_ptr<Image> Image::fromFile(const std::string& path, double scale) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // Read whole: a character at a time costs a sanitizer build a second of every walk.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return fromData(bytes.str(), scale);
}

Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Image::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

std::shared_ptr<Image> Image::stretchable(int leftCapWidth, int topCapHeight) const {
    auto copy = std::make_shared<Image>(cairo_surface_reference(surface_), scale_);
    copy->leftCap_ = std::max(0, leftCapWidth);
    copy->topCap_ = std::max(0, topCapHeight);
    return copy;
}

std::optional<std::string> Image::pngData() const {
    std::string out;
    if (cairo_surface_write_to_png_stream(surface_, appendToString, &out) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return out;
}

bool Image::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> Image::jpegData(double quality) const {
    tjhandle tj = tjInitCompress();
    if (!tj) return std::nullopt;
    cairo_surface_flush(surface_);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    std::optional<std::string> out;
    if (tjCompress2(tj, cairo_image_surface_get_data(surface_), pixelWidth(),
                    cairo_image_surface_get_stride(surface_), pixelHeight(), TJPF_BGRX, &jpeg,
                    &size, TJSAMP_420, std::max(q, 1), 0) == 0) {
        out = std::string(reinterpret_cast<const char*>(jpeg), size);
    }
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_flush(surface_);
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t argb;
    std::memcpy(&argb, row + x * 4, 4);
    double a = ((argb >> 24) & 0xFF) / 255.0;
    if (a == 0) return Color::clear();
    auto channel = [&](int shift) { return ((argb >> shift) & 0xFF) / 255.0 / a; };
    return Color::rgb(channel(16), channel(8), channel(0), a);
}

std::shared_ptr<Image> Image::scaledToFit(Size box, double scale) const {
    const Size own = size();
    if (own.width <= 0 || own.height <= 0 || box.width <= 0 || box.height <= 0 || scale <= 0)
        return nullptr;
    const double f = std::min(box.width / own.width, box.height / own.height);
    const Size fitted{std::max(1.0, std::round(own.width * f)),
                      std::max(1.0, std::round(own.height * f))};
    Canvas canvas(fitted, scale);
    canvas.drawImage(*this, {0, 0, fitted.width, fitted.height});
    return canvas.makeImage();
}

}  // namespace gfx
