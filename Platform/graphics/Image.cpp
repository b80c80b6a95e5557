/*
 * Decodes PNG, JPEG and GIF bytes into cairo surfaces, and turns those surfaces back into encoded
 * bytes, single colours or redrawn pictures. For a PNG or JPEG the size in the header is checked
 * before memory for the pixels is taken. A picture holds either a surface of its own or a Deferred
 * that it shares with its stretchable copies. Whatever needs pixels goes through surface(), which
 * may read and decode a file at that moment, while the size methods answer without decoding.
 */
#include "Platform/graphics/Image.h"

#include <cairo.h>
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/GifReader.h"
#include "Platform/graphics/SurfaceMemory.h"

namespace gfx {
namespace {

// Borrows the string, which must outlive the cairo call that reads through it.
struct ReadCursor {
    const std::string* bytes;
    size_t pos;
};

cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length) {
    auto* cur = static_cast<ReadCursor*>(closure);
    // A file cut short ends here as a read error, with nothing copied and the position unmoved.
    if (cur->pos + length > cur->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cur->bytes->data() + cur->pos, length);
    cur->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct PngSize {
    std::int64_t width = 0, height = 0;
};

// The size a PNG's header declares; 0 by 0 when it has none.
PngSize pngDeclaredSize(const std::string& bytes) {
    // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width stands at 16
    // and the height at 20, ending at byte 24.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {};
    auto word = [&](std::size_t at) {
        std::int64_t value = 0;
        // Highest byte first: 00 00 01 2C gives 1 * 256 + 44 = 300.
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {word(16), word(20)};
}

std::int64_t pngDeclaredPixels(const std::string& bytes) {
    const PngSize size = pngDeclaredSize(bytes);
    return size.width * size.height;
}

cairo_surface_t* decodePng(const std::string& bytes) {
    // Comes before cairo sees the bytes, because cairo decodes the picture whole. Bytes without a
    // header count as 0 pixels and are left for cairo to refuse.
    if (pngDeclaredPixels(bytes) > Image::kMaxWholePixels) return nullptr;
    ReadCursor cur{&bytes, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFromString, &cur);
    // Cairo reports failure through the surface's status, not a null pointer, and the failed
    // surface still has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Whether the decoder holds every coefficient of the whole picture, whatever size it draws at:
// a progressive frame, or scans that come one after another.
bool jpegHoldsWholePicture(const std::string& bytes) {
    // Plain char may be signed, and would then never equal 0xFF.
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    int scans = 0;
    // Skips the two bytes of the start marker; from here on `at` should stand on a marker.
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
        const unsigned char marker = byte(at + 1);
        // Extra 0xFF bytes may pad a marker, so move on by one until its code follows.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) break;
        // Of the frame markers only C2, C6, CA and CE end in binary 10, the progressive ones; C4,
        // C8 and CC share the range but start no frame.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC && (marker & 0x03) == 0x02)
            return true;
        // The stored length counts its own two bytes but not the marker's: a length of 16 moves on
        // by 18.
        at += 2 + (static_cast<std::size_t>(byte(at + 2)) << 8 | byte(at + 3));
        if (marker != 0xDA) continue;
        if (++scans > 1) return true;
        // The scan's coded data ends at the first marker that is neither a stuffed byte nor a
        // restart.
        while (at + 1 < bytes.size() && (byte(at) != 0xFF || byte(at + 1) == 0x00 ||
                                         (byte(at + 1) >= 0xD0 && byte(at + 1) <= 0xD7)))
            ++at;
    }
    return false;
}

// The least reduction the decoder offers that brings the picture within the budget.
std::optional<tjscalingfactor> jpegScale(int width, int height) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    std::optional<tjscalingfactor> best;
    for (int i = 0; factors && i < count; ++i) {
        const auto& f = factors[i];
        // Factors that enlarge are passed over, so a small picture keeps its own size.
        if (f.num > f.denom) continue;
        const std::int64_t w = TJSCALED(width, f), h = TJSCALED(height, f);
        // 4000 by 3000 at 5/8 is 2500 by 1875, or 4,687,500 pixels, over the 4,194,304 allowed; at
        // 1/2 it is 3,000,000 and fits.
        if (w * h > Image::kMaxPixels) continue;
        // Compares the fractions by cross-multiplying, without rounding: 1/2 beats 3/8 because 1 *
        // 8 > 3 * 2.
        if (!best || f.num * best->denom > best->num * f.denom) best = f;
    }
    return best;
}

cairo_surface_t* decodeJpeg(const std::string& bytes) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return nullptr;
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    cairo_surface_t* s = nullptr;
    std::optional<tjscalingfactor> scale;
    // The order matters: the header call fills in the width and height that the later tests use,
    // and the scale is chosen last, so the body runs only with a factor set.
    if (tjDecompressHeader3(tj, src, bytes.size(), &width, &height, &subsamp, &colorspace) == 0 &&
        width > 0 && height > 0 &&
        (!jpegHoldsWholePicture(bytes) || std::int64_t{width} * height <= Image::kMaxWholePixels) &&
        (scale = jpegScale(width, height))) {
        const tjscalingfactor factor = *scale;
        // TurboJPEG picks its reduction from the size it is asked for, so the surface and the call
        // below must both use these reduced sides.
        width = TJSCALED(width, factor);
        height = TJSCALED(height, factor);
        s = SurfaceMemory::createArgb32(width, height);
        cairo_surface_flush(s);
        // Opaque BGRA is the byte order of cairo's ARGB32 on little-endian machines.
        if (tjDecompress2(tj, src, bytes.size(), cairo_image_surface_get_data(s), width,
                          cairo_image_surface_get_stride(s), height, TJPF_BGRA, 0) != 0) {
            cairo_surface_destroy(s);
            s = nullptr;
        } else {
            // Cairo has to be told that its pixels were written directly.
            cairo_surface_mark_dirty(s);
        }
    }
    tjDestroy(tj);
    return s;
}

// Cairo makes no image surface wider or taller than this.
constexpr std::int64_t kMaxSide = 32767;

std::atomic<std::uint64_t> nextSerial{0};

}  // namespace

// A PNG file's pixels, decoded by whichever thread first asks for them.
class Image::Deferred {
  public:
    Deferred(std::string path, int width, int height)
        : path_(std::move(path)), width_(width), height_(height) {}
    ~Deferred() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    Deferred(const Deferred&) = delete;
    Deferred& operator=(const Deferred&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isDecoded() const { return decoded_.load(std::memory_order_acquire); }

    // Threads that ask at the same time wait for the one decoding, then all get the same surface.
    // The caller borrows it; this object keeps the reference.
    cairo_surface_t* pixels() {
        std::call_once(once_, [this] {
            auto image = Image::fromFile(path_);
            // The file is read again here and may differ from the header seen earlier. Sizes
            // already given out must stay true, so another size counts as a failure.
            if (image && image->pixelWidth() == width_ && image->pixelHeight() == height_) {
                // Takes a reference of its own, since `image` drops its one at the end of this
                // block.
                surface_ = cairo_surface_reference(image->surface());
            } else {
                fnd::logFormat("The picture %s cannot be decoded; it is drawn transparent",
                               path_.c_str());
                surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
            }
            // Stored after surface_ is set; the release pairs with the acquire in isDecoded().
            decoded_.store(true, std::memory_order_release);
        });
        return surface_;
    }

  private:
    std::string path_;
    int width_, height_;
    std::once_flag once_;
    std::atomic<bool> decoded_{false};
    cairo_surface_t* surface_ = nullptr;
};

// Serials start at 1, and a stretchable copy gets a new one although it shares the pixels.
Image::Image(cairo_surface_t* surface, double scale)
    : surface_(surface), scale_(scale), serial_(nextSerial.fetch_add(1) + 1) {}

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The pointer is borrowed. For a deferred picture the first call reads the file on the calling
// thread.
cairo_surface_t* Image::surface() const {
    return deferred_ ? deferred_->pixels() : surface_;
}

bool Image::isDecoded() const {
    return !deferred_ || deferred_->isDecoded();
}

// A side below 1 is raised to 1, so 0 by 5 becomes 1 by 5.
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
        // The reader is given the scale, so its frame is returned as it is.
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

std::shared_ptr<Image> Image::fromFileWhenDrawn(const std::string& path, double scale) {
    // 24 bytes are just enough for pngDeclaredSize to reach the end of the height.
    std::string header(24, '\0');
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        in.read(header.data(), static_cast<std::streamsize>(header.size()));
        // A shorter file leaves a shorter header, which declares 0 by 0 and so goes to fromFile.
        header.resize(static_cast<std::size_t>(in.gcount()));
    }
    const PngSize declared = pngDeclaredSize(header);
    // Anything else (another format, an odd header) is decoded now, as fromFile does, so that
    // its refusal shows as a missing picture.
    if (header.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || declared.width < 1 ||
        declared.height < 1 || declared.width > kMaxSide || declared.height > kMaxSide ||
        declared.width * declared.height > kMaxWholePixels)
        return fromFile(path, scale);
    auto image = std::make_shared<Image>(nullptr, scale);
    // Must be set before the picture is handed out: with a null surface_, the size methods and
    // surface() all depend on it.
    image->deferred_ = std::make_shared<Deferred>(path, static_cast<int>(declared.width),
                                                  static_cast<int>(declared.height));
    return image;
}

// In points: 200 pixels at scale 2 are 100.
Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const {
    return deferred_ ? deferred_->width() : cairo_image_surface_get_width(surface_);
}

int Image::pixelHeight() const {
    return deferred_ ? deferred_->height() : cairo_image_surface_get_height(surface_);
}

std::shared_ptr<Image> Image::stretchable(int leftCapWidth, int topCapHeight) const {
    // No pixels are copied: the copy takes its own reference to the surface, or shares the
    // Deferred and whatever it decodes.
    auto copy =
        std::make_shared<Image>(surface_ ? cairo_surface_reference(surface_) : nullptr, scale_);
    copy->deferred_ = deferred_;
    copy->leftCap_ = std::max(0, leftCapWidth);
    copy->topCap_ = std::max(0, topCapHeight);
    return copy;
}

std::optional<std::string> Image::pngData() const {
    std::string out;
    if (cairo_surface_write_to_png_stream(surface(), appendToString, &out) !=
        CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return out;
}

bool Image::writePng(const std::string& path) const {
    // Put in place whole, so that a disk without room keeps the file it had and says so.
    const auto png = pngData();
    // When encoding fails nothing is written, and the file already there stays.
    return png && fnd::FileSystem::writeFileAtomically(path, *png, fnd::kSharedFileMode);
}

std::optional<std::string> Image::jpegData(double quality) const {
    tjhandle tj = tjInitCompress();
    if (!tj) return std::nullopt;
    cairo_surface_t* pixels = surface();
    cairo_surface_flush(pixels);
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Quality 0.8 becomes 80. Anything that rounds to 0 is passed as 1 below, the lowest TurboJPEG
    // accepts.
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    std::optional<std::string> out;
    // The alpha byte is ignored and the colours go in as stored, already multiplied by alpha:
    // white at half alpha comes out mid-grey. The null `jpeg` lets the library allocate the
    // output.
    if (tjCompress2(tj, cairo_image_surface_get_data(pixels), pixelWidth(),
                    cairo_image_surface_get_stride(pixels), pixelHeight(), TJPF_BGRX, &jpeg, &size,
                    TJSAMP_420, std::max(q, 1), 0) == 0) {
        out = std::string(reinterpret_cast<const char*>(jpeg), size);
    }
    // The library's buffer is freed on failure too; `out` holds its own copy.
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

Color Image::pixel(int x, int y) const {
    // Tested before surface(), so a point outside never causes a decode.
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_t* pixels = surface();
    cairo_surface_flush(pixels);
    // Rows are stepped by the stride, which may be more than width * 4.
    const unsigned char* row =
        cairo_image_surface_get_data(pixels) + y * cairo_image_surface_get_stride(pixels);
    uint32_t argb;
    std::memcpy(&argb, row + x * 4, 4);
    double a = ((argb >> 24) & 0xFF) / 255.0;
    if (a == 0) return Color::clear();
    // Undoes the multiplication by alpha: a stored 64 at alpha 128 gives 0.5. The zero alpha
    // returned above would divide by zero here.
    auto channel = [&](int shift) { return ((argb >> shift) & 0xFF) / 255.0 / a; };
    return Color::rgb(channel(16), channel(8), channel(0), a);
}

std::shared_ptr<Image> Image::scaledToFit(Size box, double scale) const {
    const Size own = size();
    if (own.width <= 0 || own.height <= 0 || box.width <= 0 || box.height <= 0 || scale <= 0)
        return nullptr;
    // The tighter side decides: 100 by 50 into 40 by 40 takes min(0.4, 0.8) and gives 40 by 20. A
    // factor above 1 enlarges.
    const double f = std::min(box.width / own.width, box.height / own.height);
    // Whole points, at least 1: a 1000 by 1 strip fitted into 100 by 100 would otherwise round to
    // no height.
    const Size fitted{std::max(1.0, std::round(own.width * f)),
                      std::max(1.0, std::round(own.height * f))};
    Canvas canvas(fitted, scale);
    canvas.drawImage(*this, {0, 0, fitted.width, fitted.height});
    return canvas.makeImage();
}

}  // namespace gfx
