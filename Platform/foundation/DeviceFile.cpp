/*
 * Reads a whole file into memory within a fixed bound, which it checks against the reported size
 * first and against the bytes actually read afterwards.
 */
#include "Platform/foundation/DeviceFile.h"

#include <fstream>
#include <system_error>

namespace fnd {

std::optional<std::string> DeviceFile::tooLarge(std::uintmax_t bytes) {
    if (bytes <= kMaxBytes) return std::nullopt;
    return "the file is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) + " MB";
}

DeviceFile::Read DeviceFile::read(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return {std::nullopt, file.string() + " cannot be read"};
    if (auto refusal = tooLarge(size)) return {std::nullopt, file.string() + ": " + *refusal};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + " cannot be read"};
    // Read in pieces up to one past the bound: a file that grew meanwhile is refused all the same.
    std::string bytes;
    bytes.reserve(size);
    char piece[64 * 1024];
    // At exactly the bound one more read still runs, to tell a full file from a longer one, so at
    // most 64 KB beyond the bound is held.
    while (in && bytes.size() <= kMaxBytes) {
        in.read(piece, sizeof piece);
        bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() means a broken read: the last, short piece also sets the fail bit at the end of
    // the file, and gcount has already counted its bytes.
    if (in.bad()) return {std::nullopt, file.string() + " cannot be read"};
    if (auto refusal = tooLarge(bytes.size()))
        return {std::nullopt, file.string() + ": " + *refusal};
    return {std::move(bytes), {}};
}

}  // namespace fnd
