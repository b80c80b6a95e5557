#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace audio {

// A sound file in the Core Audio format: a header, the description of the audio and its data.
// Only linear PCM is written; reading accepts any format and reports it.
struct CafFile {
    double sampleRate = 0;
    std::uint32_t formatId = 0;  // 'lpcm' for linear PCM
    std::uint32_t formatFlags = 0;
    std::uint32_t bytesPerPacket = 0;
    std::uint32_t framesPerPacket = 0;
    std::uint32_t channelsPerFrame = 0;
    std::uint32_t bitsPerChannel = 0;
    std::uint64_t dataBytes = 0;

    static constexpr std::uint32_t kLinearPCM = 0x6c70636d;  // 'lpcm'

    // None when the file cannot be read or is no such file.
    static std::optional<CafFile> read(const std::filesystem::path& file);
    // Mono 16-bit big-endian linear PCM; false when the file cannot be written.
    static bool writePcm16(const std::filesystem::path& file, double sampleRate,
                           const std::vector<std::int16_t>& samples);

    bool isLinearPcm() const { return formatId == kLinearPCM; }
    // The length in seconds; 0 when the format does not tell it.
    double duration() const;
};

}  // namespace audio
