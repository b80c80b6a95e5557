#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "Platform/foundation/SecretStore.h"

namespace fnd {

// Secrets in one JSON file, "secrets.json", in a folder of their own that the store restricts
// to its owner (0700); the file itself is 0600 and replaced atomically on every change.
class FileSecretStore final : public SecretStore {
  public:
    explicit FileSecretStore(std::filesystem::path folder);

    std::optional<std::string> get(const std::string& name) const override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

    const std::filesystem::path& filePath() const { return file_; }

  private:
    using Secrets = std::map<std::string, std::string>;

    const Secrets& loaded() const;
    bool save(const Secrets& secrets);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    mutable std::mutex mutex_;
    mutable std::optional<Secrets> secrets_;
};

}  // namespace fnd
