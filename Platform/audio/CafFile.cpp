/*
 * Reads the format and audio size of a CAF file, and writes mono 16-bit ones. read walks the
 * chunks up to the data chunk, skipping types it does not use and loading no samples; duration
 * then works out the length from the packet figures. putBE and getBE handle the big-endian numbers
 * on either side.
 */
#include "Platform/audio/CafFile.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <string>

#include "Platform/foundation/FileSystem.h"

namespace audio {

namespace {

// Appends the low `bytes` bytes of v, highest first: 32 in 8 bytes becomes seven zeros and 0x20.
void putBE(std::string& out, std::uint64_t v, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xff);
}

std::uint64_t getBE(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

std::optional<CafFile> CafFile::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char header[8];
    // Bytes 4 and 5 hold the version, which must be 1; the flags after it are not checked.
    if (!in.read(reinterpret_cast<char*>(header), 8) || std::memcmp(header, "caff", 4) != 0 ||
        getBE(header + 4, 2) != 1)
        return std::nullopt;
    CafFile caf;
    bool described = false;
    bool data = false;
    unsigned char chunk[12];
    while (in.read(reinterpret_cast<char*>(chunk), 12)) {
        const std::string type(reinterpret_cast<char*>(chunk), 4);
        const auto size = static_cast<std::int64_t>(getBE(chunk + 4, 8));
        if (type == "desc") {
            unsigned char d[32];
            if (size != 32 || !in.read(reinterpret_cast<char*>(d), 32)) return std::nullopt;
            caf.sampleRate = std::bit_cast<double>(getBE(d, 8));
            caf.formatId = static_cast<std::uint32_t>(getBE(d + 8, 4));
            caf.formatFlags = static_cast<std::uint32_t>(getBE(d + 12, 4));
            caf.bytesPerPacket = static_cast<std::uint32_t>(getBE(d + 16, 4));
            caf.framesPerPacket = static_cast<std::uint32_t>(getBE(d + 20, 4));
            caf.channelsPerFrame = static_cast<std::uint32_t>(getBE(d + 24, 4));
            caf.bitsPerChannel = static_cast<std::uint32_t>(getBE(d + 28, 4));
            described = true;
            continue;
        }
        if (type == "data") {
            // A size of -1 runs to the end of the file; the first 4 bytes count edits.
            const auto start = in.tellg();
            // The end is measured so that a cut-off file, whose stated size exceeds what is there,
            // is refused instead of giving too long a duration.
            in.seekg(0, std::ios::end);
            const auto end = in.tellg();
            const std::int64_t rest = end - start;
            const std::int64_t bytes = size < 0 ? rest : size;
            if (bytes < 4 || bytes > rest) return std::nullopt;
            caf.dataBytes = static_cast<std::uint64_t>(bytes - 4);
            data = true;
            // Nothing after the data is read, so the description has to come before it.
            break;
        }
        // Only the data chunk may leave its size open; here a negative one would move the reading
        // position backwards.
        if (size < 0) return std::nullopt;
        in.seekg(size, std::ios::cur);
    }
    if (!described || !data) return std::nullopt;
    return caf;
}

bool CafFile::writePcm16(const std::filesystem::path& file, double sampleRate,
                         const std::vector<std::int16_t>& samples) {
    std::string out = "caff";
    putBE(out, 1, 2);  // version
    putBE(out, 0, 2);  // flags
    out += "desc";
    putBE(out, 32, 8);
    putBE(out, std::bit_cast<std::uint64_t>(sampleRate), 8);
    putBE(out, kLinearPCM, 4);
    putBE(out, 0, 4);  // signed integers, big-endian
    putBE(out, 2, 4);  // bytes per packet
    putBE(out, 1, 4);  // frames per packet
    putBE(out, 1, 4);  // channels
    putBE(out, 16, 4);
    out += "data";
    // The size includes the 4-byte edit count: 100 samples give 204, from which read takes the 4
    // off again.
    putBE(out, 4 + samples.size() * 2, 8);
    putBE(out, 0, 4);  // edit count
    // The cast keeps the two's complement bits, so -2 is written as FF FE.
    for (const std::int16_t s : samples) putBE(out, static_cast<std::uint16_t>(s), 2);
    return fnd::FileSystem::writeFileAtomically(file, out, fnd::kSharedFileMode);
}

double CafFile::duration() const {
    // Formats with packets of varying size state 0 here, which would otherwise divide by zero.
    if (sampleRate <= 0 || bytesPerPacket == 0 || framesPerPacket == 0) return 0;
    // The integer division drops an incomplete last packet; 88200 bytes at 2 per packet, 1 frame
    // each and 44100 Hz give 1 s.
    return static_cast<double>(dataBytes / bytesPerPacket * framesPerPacket) / sampleRate;
}

}  // namespace audio
