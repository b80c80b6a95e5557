/*
 * Keeps one process-wide pointer to the secret store in use and, while it is null, answers with an
 * in-memory store built on first need.
 */
#include "Platform/foundation/SecretStore.h"

#include <atomic>

#include "Platform/foundation/MemorySecretStore.h"

namespace fnd {

namespace {
std::atomic<SecretStore*> installedStore{nullptr};
}

SecretStore& SecretStore::current() {
    if (SecretStore* store = installedStore.load(std::memory_order_acquire)) return *store;
    static MemorySecretStore fallback;
    return fallback;
}

void SecretStore::setCurrent(SecretStore* store) {
    installedStore.store(store, std::memory_order_release);
}

}  // namespace fnd
