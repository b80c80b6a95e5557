#pragma once

#include <optional>
#include <string>

namespace fnd {

// Named secrets (passwords, service tokens) kept apart from ordinary preferences. Values are
// never logged. Implementations are safe to use from any thread.
class SecretStore {
  public:
    virtual ~SecretStore() = default;

    virtual std::optional<std::string> get(const std::string& name) const = 0;
    virtual bool set(const std::string& name, const std::string& value) = 0;
    // True when no secret of that name is left.
    virtual bool remove(const std::string& name) = 0;

    // The process-wide store: the one the application installed at start, else an in-memory
    // store that forgets everything at exit.
    static SecretStore& current();
    // Installs `store` (not owned); nullptr restores the in-memory store.
    static void setCurrent(SecretStore* store);
};

}  // namespace fnd
