#include "Platform/graphics/QuickPng.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <thread>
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

// The filtered bytes of rows [first, last), `rowBytes` each, in strips of kStripRows, handed to
// `take` (the bytes, their count).
template <typename Take>
void filterRows(const Pixels& p, bool alpha, size_t rowBytes, int first, int last, Take take) {
    std::vector<unsigned char> strip(rowBytes * kStripRows);
    // The straight bytes of the row above (none above the first) and of this one.
    std::vector<unsigned char> above(rowBytes - 1, 0), line(rowBytes - 1);
    if (first > 0) straightRow(p.row(first - 1), p.width, alpha, above.data());
    for (int r = first; r < last; r += kStripRows) {
        const int rows = std::min(kStripRows, last - r);
        for (int i = 0; i < rows; ++i) {
            straightRow(p.row(r + i), p.width, alpha, line.data());
            filterRow(line.data(), above.data(), line.size(), strip.data() + i * rowBytes);
            above.swap(line);
        }
        take(strip.data(), static_cast<size_t>(rows) * rowBytes);
    }
}

// One band of rows deflated raw, as a part of the picture's zlib stream: every band but the
// last ends on a byte with an empty stored block (a sync flush), so the bands' bytes joined in
// order are one stream that any inflater reads. Each band starts with the 32 KB of filtered
// rows before it as its dictionary, so its first rows find what they repeat as they would in
// one stream.
struct Band {
    int first = 0, last = 0;
    bool final = false;
    std::string bytes;
    uLong adler = 1;
    bool ok = false;
};

void deflateBand(const Pixels& p, bool alpha, size_t rowBytes, QuickPng::Effort effort,
                 Band& band) {
    z_stream z{};
    const bool fast = effort == QuickPng::Effort::Fast;
    if (deflateInit2(&z, fast ? 1 : Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, fast ? 8 : 9,
                     fast ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    constexpr size_t kWindow = 32 * 1024;
    if (band.first > 0 && !fast) {
        const int rows = static_cast<int>((kWindow + rowBytes - 1) / rowBytes);
        std::string before;
        filterRows(p, alpha, rowBytes, std::max(0, band.first - rows), band.first,
                   [&](const unsigned char* bytes, size_t n) {
                       before.append(reinterpret_cast<const char*>(bytes), n);
                   });
        const size_t n = std::min(before.size(), kWindow);
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(before.data() + before.size() - n),
                             static_cast<uInt>(n));
    }
    // Room for the worst case would be a whole picture's worth of fresh memory, cleared and
    // faulted in for the tenth or less that deflate fills: its output goes through a small
    // buffer instead.
    std::vector<unsigned char> piece(kPieceBytes);
    bool ok = true;
    int left = band.last - band.first;
    filterRows(
        p, alpha, rowBytes, band.first, band.last, [&](const unsigned char* bytes, size_t n) {
            left -= static_cast<int>(n / rowBytes);
            if (!ok) return;
            band.adler = adler32(band.adler, bytes, static_cast<uInt>(n));
            z.next_in = const_cast<Bytef*>(bytes);
            z.avail_in = static_cast<uInt>(n);
            const int flush = left > 0 ? Z_NO_FLUSH : band.final ? Z_FINISH : Z_SYNC_FLUSH;
            int result;
            do {
                z.next_out = piece.data();
                z.avail_out = static_cast<uInt>(piece.size());
                result = deflate(&z, flush);
                band.bytes.append(reinterpret_cast<const char*>(piece.data()),
                                  piece.size() - z.avail_out);
            } while (z.avail_out == 0 && result == Z_OK);
            // A call that found nothing left to write after a full buffer says so with
            // Z_BUF_ERROR.
            ok = flush == Z_FINISH ? result == Z_STREAM_END
                                   : (result == Z_OK || result == Z_BUF_ERROR) && z.avail_in == 0;
        });
    deflateEnd(&z);
    band.ok = ok;
}

// Bands deflated at once, each on a thread of its own: a tablet window at zlib's default level
// takes a tenth of a second on one core, which a person waits for at the first sight of a
// screen. Pictures smaller than a band's worth go whole on the calling thread.
int bandsFor(const Pixels& p, size_t rowBytes, QuickPng::Effort effort) {
    constexpr size_t kLeastBandBytes = 512 * 1024;
    constexpr unsigned kMostBands = 8;
    if (effort == QuickPng::Effort::Fast) return 1;
    const size_t byBytes = rowBytes * static_cast<size_t>(p.height) / kLeastBandBytes;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<size_t>(byBytes, 1, std::min(kMostBands, cores)));
}

std::optional<std::string> encode(const Pixels& p, bool alpha, QuickPng::Effort effort) {
    const int channels = alpha ? 4 : 3;
    const size_t rowBytes = 1 + static_cast<size_t>(p.width) * channels;
    std::vector<Band> bands(bandsFor(p, rowBytes, effort));
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].first = static_cast<int>(p.height * i / bands.size());
        bands[i].last = static_cast<int>(p.height * (i + 1) / bands.size());
    }
    bands.back().final = true;
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < bands.size(); ++i)
        helpers.emplace_back([&, i] { deflateBand(p, alpha, rowBytes, effort, bands[i]); });
    deflateBand(p, alpha, rowBytes, effort, bands.front());
    for (auto& t : helpers) t.join();
    if (!std::all_of(bands.begin(), bands.end(), [](const Band& b) { return b.ok; }))
        return std::nullopt;

    std::string out("\x89PNG\r\n\x1a\n", 8);
    size_t chunk = openChunk(out, "IHDR");
    putBigEndian(out, static_cast<std::uint32_t>(p.width));
    putBigEndian(out, static_cast<std::uint32_t>(p.height));
    const char header[] = {8, static_cast<char>(alpha ? 6 : 2), 0, 0, 0};
    out.append(header, sizeof header);
    closeChunk(out, chunk);

    chunk = openChunk(out, "IDAT");
    // The zlib stream's header (a 32 KB window, the level's hint) and, after the bands, the
    // checksum of all of their input.
    const bool fast = effort == QuickPng::Effort::Fast;
    out.append(fast ? "\x78\x01" : "\x78\x9c", 2);
    uLong adler = bands.front().adler;
    for (size_t i = 0; i < bands.size(); ++i) {
        out += bands[i].bytes;
        if (i > 0) {
            const auto length = static_cast<z_off_t>(rowBytes) * (bands[i].last - bands[i].first);
            adler = adler32_combine(adler, bands[i].adler, length);
        }
    }
    putBigEndian(out, static_cast<std::uint32_t>(adler));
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
