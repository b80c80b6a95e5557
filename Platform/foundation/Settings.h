#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace fnd {

// Deployment settings supplied by the application's configuration (service addresses, client
// ids and secrets, ...): one flat JSON object of texts, named at start. Nothing is built in.
// Safe to read from any thread.
class Settings {
  public:
    static Settings& shared();

    // Reads the file; a missing file leaves no settings quietly, a damaged one is logged too.
    bool load(const std::filesystem::path& file);
    // Replaces all settings; for tests.
    void replace(std::map<std::string, std::string> values);

    // The setting, or nullopt with a logged error naming the missing key. Values are not logged.
    std::optional<std::string> get(const std::string& key) const;
    bool contains(const std::string& key) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> values_;
    std::filesystem::path file_;
};

}  // namespace fnd
