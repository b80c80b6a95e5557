#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace fnd {

// The files that feed the stand-in hardware (strap recordings, GPX tracks, watch scripts,
// health samples) have one bound, far above any real recording: a larger file is refused
// before it is read whole, since reading and parsing it would take many times its size.
class DeviceFile {
  public:
    static constexpr std::uintmax_t kMaxBytes = 16 * 1024 * 1024;

    // "the file is larger than 16 MB" when `bytes` is above the bound.
    static std::optional<std::string> tooLarge(std::uintmax_t bytes);

    // The file's bytes, or why they are not read ("FILE: the file is larger than 16 MB", found
    // before reading; "FILE cannot be read").
    struct Read {
        std::optional<std::string> bytes;
        std::string refusal;
    };
    static Read read(const std::filesystem::path& file);
};

}  // namespace fnd
