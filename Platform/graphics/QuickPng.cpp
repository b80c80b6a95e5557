#include "Platform/graphics/QuickPng.h"

#include <cairo.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <zlib.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace gfx {
namespace {

struct Pixels {
    const unsigned char* data;
    int stride;
    int x, y, width, height;

    const std::uint32_t* row(int r) const {
        return reinterpret_cast<const std::uint32_t*>(data + (y + r) * stride) + x;
    }
};

// A row's alphas taken together (all of its pixels' bits and-ed, two pixels at once): the loop
// runs without a branch a pixel.
bool isOpaque(const Pixels& p) {
    for (int r = 0; r < p.height; ++r) {
        const std::uint32_t* row = p.row(r);
        std::uint64_t all = ~0ull;
        int c = 0;
        for (; c + 2 <= p.width; c += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, row + c, 8);
            all &= pair;
        }
        if (c < p.width) all &= row[c] | 0xffffffff00000000ull;
        if ((all >> 56) != 0xff || ((all >> 24) & 0xff) != 0xff) return false;
    }
    return true;
}

void putBigEndian(std::string& out, std::uint32_t v) {
    const char bytes[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                          static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 4);
}

// A chunk whose data already stands at `start` + 8 of the output: its length and type go
// before it (written there as placeholders), its checksum after it.
void closeChunk(std::string& out, size_t start) {
    const auto length = static_cast<std::uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<char>(length >> (24 - 8 * i));
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start + 4);
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, typed, length + 4)));
}

size_t openChunk(std::string& out, const char* type) {
    const size_t start = out.size();
    out.append(4, '\0');
    out.append(type, 4);
    return start;
}

// One row's bytes as PNG keeps them: R, G, B (and A where the picture has see-through pixels),
// the colours whole rather than multiplied by the alpha as cairo keeps them.
void straightRow(const std::uint32_t* row, int width, bool alpha, unsigned char* out) {
    for (int c = 0; c < width; ++c) {
        const std::uint32_t argb = row[c];
        const unsigned a = argb >> 24;
        unsigned rgb[3] = {(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff};
        if (alpha && a != 0xff) {
            for (unsigned& v : rgb) v = a ? (v * 255 + a / 2) / a : 0;
        }
        *out++ = static_cast<unsigned char>(rgb[0]);
        *out++ = static_cast<unsigned char>(rgb[1]);
        *out++ = static_cast<unsigned char>(rgb[2]);
        if (alpha) *out++ = static_cast<unsigned char>(a);
    }
}

// The row filtered with "Up": each byte less the one above it. Paeth takes twice the filtering
// time for a tablet window a fifth smaller deflated fast, which the start snapshot has no use
// for, and only a few tenths of a percent smaller at the default level; the best of the five
// filters chosen row by row is no smaller than Paeth.
void filterRow(const unsigned char* line, const unsigned char* above, size_t bytes,
               unsigned char* out) {
    *out++ = 2;
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(line[i] - above[i]);
}

// Each byte of `a` less the same byte of `b`, eight at once, none borrowing from the next.
std::uint64_t bytesLess(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    return ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
}

// Writes a pixel's R, G and B and one byte more, which the next pixel's bytes overwrite: a
// pixel's bytes reversed are A, R, G, B from the low end up.
void putRgb(std::uint32_t argb, unsigned char* out) {
    const std::uint32_t rgb = __builtin_bswap32(argb) >> 8;
    std::memcpy(out, &rgb, 4);
}

// An opaque row filtered "Up" straight from its pixels (the row above: none above the first):
// the R, G and B of each less those above them, as filterRow does with the straight bytes,
// two pixels' differences taken at once. `out` has room for a byte past the row.
void filterOpaqueRow(const std::uint32_t* row, const std::uint32_t* above, int width,
                     unsigned char* out) {
    *out++ = 2;
    int c = 0;
    for (; c + 2 <= width; c += 2, out += 6) {
        std::uint64_t pair, pairAbove = 0;
        std::memcpy(&pair, row + c, 8);
        if (above) std::memcpy(&pairAbove, above + c, 8);
        const std::uint64_t less = bytesLess(pair, pairAbove);
        putRgb(static_cast<std::uint32_t>(less), out);
        putRgb(static_cast<std::uint32_t>(less >> 32), out + 3);
    }
    if (c < width) putRgb(static_cast<std::uint32_t>(bytesLess(row[c], above ? above[c] : 0)), out);
}

// The filtered bytes of rows [first, last), `rowBytes` each, written to `out`, which has room for
// a byte past them (filterOpaqueRow writes one).
void filterInto(const Pixels& p, bool alpha, size_t rowBytes, int first, int last,
                unsigned char* out) {
    if (!alpha) {
        for (int r = first; r < last; ++r, out += rowBytes)
            filterOpaqueRow(p.row(r), r > 0 ? p.row(r - 1) : nullptr, p.width, out);
        return;
    }
    // The straight bytes of the row above (none above the first) and of this one.
    std::vector<unsigned char> above(rowBytes - 1, 0), line(rowBytes - 1);
    if (first > 0) straightRow(p.row(first - 1), p.width, alpha, above.data());
    for (int r = first; r < last; ++r, out += rowBytes) {
        straightRow(p.row(r), p.width, alpha, line.data());
        filterRow(line.data(), above.data(), line.size(), out);
        above.swap(line);
    }
}

// libdeflate's levels. Level 1 (one hash table, the first match taken) deflates the tablet's
// start snapshot (2.36 MB of filtered rows) to 272 KB in 50 M instructions; level 2 to 255 KB
// in 77 M, level 6 to 235 KB in 110 M. A landscape tablet window at two pixels a point (9.4 MB of
// filtered rows) at level 5: 281 KB in 36 ms of CPU, as small as zlib's default level makes it
// in 120 ms; level 4 289 KB in 32 ms, level 6 270 KB in 43 ms, level 8 260 KB in 161 ms.
constexpr int kFastLevel = 1;
constexpr int kCompactLevel = 5;

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The zlib stream: all of the filtered rows in one buffer, deflated whole by libdeflate at the
// level. Its compressor is made for each picture: a page asks for few.
// Memory of a mapping of its own, handed back to the kernel when it goes: a window's filtered
// rows (9.4 MB for the tablet at two pixels a point) taken from the C library's heap would stay
// with the encoding thread's arena after the picture is encoded. Pages never written (most of
// the deflated output's room) are never faulted in. Memory written whole (the filtered rows) is
// asked for in huge pages: faulted in 4 KB at a time, a window's rows cost a start's first
// picture more of the kernel's time than their filtering.
class Scratch {
  public:
    Scratch(size_t bytes, bool writtenWhole)
        : bytes_(bytes),
          data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
        // Refused on a system without huge pages: the pages then come as they are written.
        if (writtenWhole && data_ != MAP_FAILED) madvise(data_, bytes_, MADV_HUGEPAGE);
    }
    ~Scratch() {
        if (data_ != MAP_FAILED) munmap(data_, bytes_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool made() const { return data_ != MAP_FAILED; }
    unsigned char* bytes() const { return static_cast<unsigned char*>(data_); }

  private:
    size_t bytes_;
    void* data_;
};

std::optional<std::string> deflatedStream(const Pixels& p, bool alpha, size_t rowBytes, int level) {
    const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(level));
    if (!compressor) return std::nullopt;
    const size_t bytes = rowBytes * static_cast<size_t>(p.height);
    const Scratch rows(bytes + 1, true);
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), bytes);
    const Scratch out(room, false);
    if (!rows.made() || !out.made()) return std::nullopt;
    filterInto(p, alpha, rowBytes, 0, p.height, rows.bytes());
    const size_t written =
        libdeflate_zlib_compress(compressor.get(), rows.bytes(), bytes, out.bytes(), room);
    if (written == 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out.bytes()), written);
}

std::optional<std::string> encode(const Pixels& p, bool alpha, QuickPng::Effort effort) {
    const int channels = alpha ? 4 : 3;
    const size_t rowBytes = 1 + static_cast<size_t>(p.width) * channels;
    const auto stream = deflatedStream(
        p, alpha, rowBytes, effort == QuickPng::Effort::Fast ? kFastLevel : kCompactLevel);
    if (!stream) return std::nullopt;

    std::string out("\x89PNG\r\n\x1a\n", 8);
    size_t chunk = openChunk(out, "IHDR");
    putBigEndian(out, static_cast<std::uint32_t>(p.width));
    putBigEndian(out, static_cast<std::uint32_t>(p.height));
    const char header[] = {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    out.append(header, sizeof header);
    closeChunk(out, chunk);
    chunk = openChunk(out, "IDAT");
    out += *stream;
    closeChunk(out, chunk);
    closeChunk(out, openChunk(out, "IEND"));
    return out;
}

}  // namespace

std::optional<std::string> QuickPng::ofRegion(cairo_surface_t* surface, int x, int y, int width,
                                              int height) {
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return std::nullopt;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || x + width > cairo_image_surface_get_width(surface) ||
        y + height > cairo_image_surface_get_height(surface))
        return std::nullopt;
    return ofPixels(data, cairo_image_surface_get_stride(surface), x, y, width, height,
                    Effort::Fast);
}

std::optional<std::string> QuickPng::ofPixels(const unsigned char* data, int rowBytes, int x, int y,
                                              int width, int height, Effort effort) {
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    if (!data || width <= 0 || height <= 0 || x < 0 || y < 0) return std::nullopt;
    const Pixels pixels{data, rowBytes, x, y, width, height};
    return encode(pixels, !isOpaque(pixels), effort);
}

}  // namespace gfx
