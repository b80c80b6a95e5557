/*
 * Inflates and deflates whole buffers in memory with zlib. Both functions run the same loop: make
 * room in the output vector, hand over the next input slice once the last is used up, run one zlib
 * step and add what it wrote to the running total. The loop goes on while zlib answers Z_OK, and
 * only Z_STREAM_END counts as success. The vector is then cut to the bytes produced.
 */
#include "Classes/entities/GzipData.h"

#include <zlib.h>

#include <algorithm>

#include "Platform/foundation/Log.h"

namespace {

// Input of any size is handed to zlib in slices that its 32-bit counters can hold.
constexpr std::size_t kMaxSlice = 1u << 30;

}  // namespace

std::optional<ByteBuffer> dataWithGzippedData(std::span<const std::uint8_t> gzipped,
                                              std::size_t maxSize) {
    if (gzipped.empty()) return std::nullopt;
    z_stream zs{};
    // 15 window bits plus 32: a zlib or a gzip header is recognised.
    if (inflateInit2(&zs, 47) != Z_OK) return std::nullopt;
    // The first guess is one and a half times the input, within the limit: 1000 bytes start with
    // room for 1500.
    ByteBuffer out(std::min(gzipped.size() + gzipped.size() / 2, maxSize));
    std::size_t produced = 0;
    std::size_t consumed = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (produced == out.size()) {
            // Leaving here keeps rc at Z_OK, which the test after the loop turns into nullopt.
            if (out.size() >= maxSize) {
                fnd::logMessage("gzip: inflated data exceeds the size limit");
                break;
            }
            // Doubling keeps the copying linear in the output size.
            out.resize(std::min(std::max<std::size_t>(out.size() * 2, 1024), maxSize));
        }
        if (zs.avail_in == 0 && consumed < gzipped.size()) {
            std::size_t slice = std::min(gzipped.size() - consumed, kMaxSlice);
            zs.next_in = const_cast<Bytef*>(gzipped.data() + consumed);
            zs.avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        std::size_t room = std::min(out.size() - produced, kMaxSlice);
        // Set anew on every pass, because the resize above may have moved the buffer.
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(room);
        // A cut stream ends here: with no input left and no progress possible, inflate returns
        // Z_BUF_ERROR.
        rc = inflate(&zs, Z_SYNC_FLUSH);
        produced += room - zs.avail_out;
    }
    bool ended = inflateEnd(&zs) == Z_OK;
    if (rc != Z_STREAM_END || !ended) return std::nullopt;
    out.resize(produced);
    return out;
}

std::optional<ByteBuffer> gzipDeflate(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return ByteBuffer{};
    z_stream zs{};
    // 15 window bits plus 16: gzip header and trailer.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    constexpr std::size_t kStep = 16384;
    ByteBuffer out(kStep);
    std::size_t produced = 0;
    std::size_t consumed = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // Grows by half, but by at least one step: 16384, 32768, 49152, 73728.
        if (produced == out.size()) out.resize(out.size() + std::max(kStep, out.size() / 2));
        if (zs.avail_in == 0 && consumed < bytes.size()) {
            std::size_t slice = std::min(bytes.size() - consumed, kMaxSlice);
            zs.next_in = const_cast<Bytef*>(bytes.data() + consumed);
            zs.avail_in = static_cast<uInt>(slice);
            consumed += slice;
        }
        std::size_t room = std::min(out.size() - produced, kMaxSlice);
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(room);
        // Once the last slice is handed over, consumed no longer changes, so every later call
        // passes Z_FINISH too, as zlib requires until the stream ends.
        rc = deflate(&zs, consumed == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        produced += room - zs.avail_out;
    }
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}
