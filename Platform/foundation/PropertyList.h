#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace fnd {

// A flat dictionary of texts stored as an XML property list.
class PropertyList {
  public:
    using Dictionary = std::map<std::string, std::string>;

    // nullopt when the file is missing, damaged or not a dictionary (logged, except a missing
    // file). Values that are not texts are skipped.
    static std::optional<Dictionary> read(const std::filesystem::path& path);
    // Replaces the file atomically; on failure (logged) the previous file stays.
    static bool write(const std::filesystem::path& path, const Dictionary& values);
};

}  // namespace fnd
