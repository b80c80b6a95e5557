/*
 * Keeps secrets in a map, with each operation under one mutex; readers get copies, so a later
 * change cannot reach them.
 */
#include "Platform/foundation/MemorySecretStore.h"

namespace fnd {

std::optional<std::string> MemorySecretStore::get(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto found = secrets_.find(name);
    if (found == secrets_.end()) return std::nullopt;
    return found->second;
}

bool MemorySecretStore::set(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    secrets_[name] = value;
    return true;
}

// Succeeds for an unknown name too, as nothing is left under it either way.
bool MemorySecretStore::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    secrets_.erase(name);
    return true;
}

}  // namespace fnd
