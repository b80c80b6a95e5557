#pragma once

#include <map>
#include <mutex>

#include "Platform/foundation/SecretStore.h"

namespace fnd {

// Secrets held only in memory; for tests and as the fallback store.
class MemorySecretStore final : public SecretStore {
  public:
    std::optional<std::string> get(const std::string& name) const override;
    bool set(const std::string& name, const std::string& value) override;
    bool remove(const std::string& name) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

}  // namespace fnd
