/*
 * Reads a movie's length from the atoms of a QuickTime file and delivers it through the main run
 * loop. quickTimeDuration looks for "moov" among the outermost atoms, then for "mvhd" inside it,
 * and divides the duration there by the time scale. loadDuration does this reading during the call
 * itself; only the report is deferred.
 */
#include "Platform/ui/MovieAsset.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "Platform/foundation/RunLoop.h"

namespace ui {

namespace {

// The first byte weighs most: 00 00 02 58 gives 600. At most 8 bytes fit the result.
std::uint64_t movieAssetBigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// Finds the atom of that type among the atoms from `begin` to `end`; its payload's offset and
// size.
std::optional<std::pair<std::uint64_t, std::uint64_t>> movieAssetFindAtom(std::ifstream& in,
                                                                          std::uint64_t begin,
                                                                          std::uint64_t end,
                                                                          const char* type) {
    std::uint64_t at = begin;
    while (at + 8 <= end) {
        std::array<unsigned char, 16> head{};
        // A stream left failed by an earlier read would refuse the seek.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head.data()), 8)) return std::nullopt;
        std::uint64_t size = movieAssetBigEndian(head.data(), 4);
        std::uint64_t headSize = 8;
        if (size == 1) {  // a 64-bit size follows the type
            if (!in.read(reinterpret_cast<char*>(head.data() + 8), 8)) return std::nullopt;
            size = movieAssetBigEndian(head.data() + 8, 8);
            headSize = 16;
        } else if (size == 0) {  // up to the end
            size = end - at;
        }
        // The size counts the head too, so a smaller one would make the payload's size wrap
        // around. An atom of 108 bytes at offset 40 has its payload at 48, 100 bytes long.
        if (size < headSize || at + size > end) return std::nullopt;
        if (std::string(reinterpret_cast<const char*>(head.data() + 4), 4) == type)
            return std::make_pair(at + headSize, size - headSize);
        at += size;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> MovieAsset::quickTimeDuration(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto length = static_cast<std::uint64_t>(in.tellg());
    const auto moov = movieAssetFindAtom(in, 0, length, "moov");
    if (!moov) return std::nullopt;
    // The search is bounded by the payload of "moov", so an "mvhd" elsewhere does not count.
    const auto mvhd = movieAssetFindAtom(in, moov->first, moov->first + moov->second, "mvhd");
    if (!mvhd || mvhd->second < 20) return std::nullopt;
    std::array<unsigned char, 32> body{};
    in.clear();
    in.seekg(static_cast<std::streamoff>(mvhd->first));
    // The short layout ends at byte 20 and the 64-bit one at 32. Asking for 32 bytes of a shorter
    // atom could run past the end of the file and fail.
    const std::size_t wanted = mvhd->second >= 32 ? 32 : 20;
    if (!in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(wanted)))
        return std::nullopt;
    std::uint64_t scale = 0, duration = 0;
    if (body[0] == 1) {  // version 1: 64-bit times
        if (wanted < 32) return std::nullopt;
        scale = movieAssetBigEndian(body.data() + 20, 4);
        duration = movieAssetBigEndian(body.data() + 24, 8);
    } else {
        scale = movieAssetBigEndian(body.data() + 12, 4);
        duration = movieAssetBigEndian(body.data() + 16, 4);
    }
    if (scale == 0) return std::nullopt;
    // A duration of 4500 at a scale of 600 gives 7.5 seconds.
    return static_cast<double>(duration) / static_cast<double>(scale);
}

std::optional<std::filesystem::path> MovieAsset::filePath(const std::string& url) {
    const std::string scheme = "file://";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    return std::filesystem::path(url.substr(scheme.size()));
}

void MovieAsset::loadDuration(std::function<void(double seconds)> done) const {
    double seconds = kDefaultDuration;
    // A length of zero is treated like an unreadable one and leaves the default.
    if (const auto file = filePath(url_))
        if (const auto read = quickTimeDuration(*file); read && *read > 0) seconds = *read;
    // The callback captures the seconds and not the asset, which may be gone by the time it runs.
    fnd::mainLoop().performAfter(0, [done = std::move(done), seconds] {
        if (done) done(seconds);
    });
}

}  // namespace ui
