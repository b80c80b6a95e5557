#include "Platform/graphics/QuickPng.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

// Rows deflated at once: enough that zlib's calls cost nothing, few enough to stay in the
// cache.
constexpr int kStripRows = 16;
constexpr size_t kPieceBytes = 64 * 1024;

struct Pixels {
    const unsigned char* data;
    int stride;
    int x, y, width, height;

    const std::uint32_t* row(int r) const {
        return reinterpret_cast<const std::uint32_t*>(data + (y + r) * stride) + x;
    }
};

bool isOpaque(const Pixels& p) {
    for (int r = 0; r < p.height; ++r) {
        const std::uint32_t* row = p.row(r);
        for (int c = 0; c < p.width; ++c)
            if ((row[c] >> 24) != 0xff) return false;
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

std::optional<std::string> encode(const Pixels& p, bool alpha, QuickPng::Effort effort) {
    const int channels = alpha ? 4 : 3;
    const size_t rowBytes = 1 + static_cast<size_t>(p.width) * channels;
    z_stream z{};
    const bool fast = effort == QuickPng::Effort::Fast;
    if (deflateInit2(&z, fast ? 1 : Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8,
                     fast ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out("\x89PNG\r\n\x1a\n", 8);
    size_t chunk = openChunk(out, "IHDR");
    putBigEndian(out, static_cast<std::uint32_t>(p.width));
    putBigEndian(out, static_cast<std::uint32_t>(p.height));
    const char header[] = {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    out.append(header, sizeof header);
    closeChunk(out, chunk);

    chunk = openChunk(out, "IDAT");
    std::vector<unsigned char> strip(rowBytes * kStripRows);
    // The straight bytes of the row above (none above the first) and of this one.
    std::vector<unsigned char> above(rowBytes - 1, 0), line(rowBytes - 1);
    // Room for the worst case would be a whole picture's worth of fresh memory, cleared and
    // faulted in for the tenth or less that deflate fills: its output goes through a small
    // buffer instead.
    std::vector<unsigned char> piece(kPieceBytes);
    bool ok = true;
    for (int r = 0; r < p.height && ok; r += kStripRows) {
        const int rows = std::min(kStripRows, p.height - r);
        for (int i = 0; i < rows; ++i) {
            straightRow(p.row(r + i), p.width, alpha, line.data());
            filterRow(line.data(), above.data(), line.size(), strip.data() + i * rowBytes);
            above.swap(line);
        }
        z.next_in = strip.data();
        z.avail_in = static_cast<uInt>(rows * rowBytes);
        const bool last = r + rows >= p.height;
        int result;
        do {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<const char*>(piece.data()), piece.size() - z.avail_out);
        } while (z.avail_out == 0 && result == Z_OK);
        // A call that found nothing left to write after a full buffer says so with Z_BUF_ERROR.
        ok = last ? result == Z_STREAM_END
                  : (result == Z_OK || result == Z_BUF_ERROR) && z.avail_in == 0;
    }
    deflateEnd(&z);
    if (!ok) return std::nullopt;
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
