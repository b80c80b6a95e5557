#include "Platform/graphics/QuickPng.h"

#include <cairo.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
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

// The filtered bytes of rows [first, last) in strips of kStripRows, handed to `take` (the
// bytes, their count).
template <typename Take>
void filterRows(const Pixels& p, bool alpha, size_t rowBytes, int first, int last, Take take) {
    std::vector<unsigned char> strip(rowBytes * kStripRows + 1);
    for (int r = first; r < last; r += kStripRows) {
        const int rows = std::min(kStripRows, last - r);
        filterInto(p, alpha, rowBytes, r, r + rows, strip.data());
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

void deflateBand(const Pixels& p, bool alpha, size_t rowBytes, Band& band) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    constexpr size_t kWindow = 32 * 1024;
    if (band.first > 0) {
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
int bandsFor(const Pixels& p, size_t rowBytes) {
    constexpr size_t kLeastBandBytes = 512 * 1024;
    constexpr unsigned kMostBands = 8;
    const size_t byBytes = rowBytes * static_cast<size_t>(p.height) / kLeastBandBytes;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<size_t>(byBytes, 1, std::min(kMostBands, cores)));
}

// The compact effort's zlib stream: the bands' deflated bytes between the stream's header (a
// 32 KB window, the default level's hint) and the checksum of all of their input.
std::optional<std::string> compactStream(const Pixels& p, bool alpha, size_t rowBytes) {
    std::vector<Band> bands(bandsFor(p, rowBytes));
    for (size_t i = 0; i < bands.size(); ++i) {
        bands[i].first = static_cast<int>(p.height * i / bands.size());
        bands[i].last = static_cast<int>(p.height * (i + 1) / bands.size());
    }
    bands.back().final = true;
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < bands.size(); ++i)
        helpers.emplace_back([&, i] { deflateBand(p, alpha, rowBytes, bands[i]); });
    deflateBand(p, alpha, rowBytes, bands.front());
    for (auto& t : helpers) t.join();
    if (!std::all_of(bands.begin(), bands.end(), [](const Band& b) { return b.ok; }))
        return std::nullopt;
    std::string stream("\x78\x9c", 2);
    uLong adler = bands.front().adler;
    for (size_t i = 0; i < bands.size(); ++i) {
        stream += bands[i].bytes;
        if (i > 0) {
            const auto length = static_cast<z_off_t>(rowBytes) * (bands[i].last - bands[i].first);
            adler = adler32_combine(adler, bands[i].adler, length);
        }
    }
    putBigEndian(stream, static_cast<std::uint32_t>(adler));
    return stream;
}

// libdeflate's level for the fast effort. Level 1 (one hash table, the first match taken)
// deflates the tablet's start snapshot (2.36 MB of filtered rows) to 272 KB in 50 M
// instructions; level 2 to 255 KB in 77 M, level 6 to 235 KB in 110 M.
constexpr int kFastLevel = 1;

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// The fast effort's zlib stream: all of the filtered rows in one buffer, deflated whole by
// libdeflate. Its compressor is made for each picture: the program encodes one this way at a
// start.
std::optional<std::string> fastStream(const Pixels& p, bool alpha, size_t rowBytes) {
    const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
        libdeflate_alloc_compressor(kFastLevel));
    if (!compressor) return std::nullopt;
    const size_t bytes = rowBytes * static_cast<size_t>(p.height);
    // Neither buffer is cleared: the rows are written whole, and of the output only what
    // libdeflate writes is read.
    const auto rows = std::make_unique_for_overwrite<unsigned char[]>(bytes + 1);
    filterInto(p, alpha, rowBytes, 0, p.height, rows.get());
    const size_t room = libdeflate_zlib_compress_bound(compressor.get(), bytes);
    const auto out = std::make_unique_for_overwrite<char[]>(room);
    const size_t written =
        libdeflate_zlib_compress(compressor.get(), rows.get(), bytes, out.get(), room);
    if (written == 0) return std::nullopt;
    return std::string(out.get(), written);
}

std::optional<std::string> encode(const Pixels& p, bool alpha, QuickPng::Effort effort) {
    const int channels = alpha ? 4 : 3;
    const size_t rowBytes = 1 + static_cast<size_t>(p.width) * channels;
    const auto stream = effort == QuickPng::Effort::Fast ? fastStream(p, alpha, rowBytes)
                                                         : compactStream(p, alpha, rowBytes);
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
