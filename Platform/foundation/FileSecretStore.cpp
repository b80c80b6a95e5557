/*
 * Keeps named secrets in a JSON file with a copy in memory. The first access loads the file and
 * later ones use the copy, so changes made to the file by others are not noticed. get, set and
 * remove take the mutex, and loaded and save rely on it being held. Changes are made to a second
 * copy, which replaces the cached one only once the file is written, so a failed save leaves the
 * cache as it was.
 */
#include "Platform/foundation/FileSecretStore.h"

#include <nlohmann/json.hpp>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace fnd {

namespace fs = std::filesystem;

FileSecretStore::FileSecretStore(fs::path folder)
    : folder_(std::move(folder)), file_(folder_ / "secrets.json") {}

const FileSecretStore::Secrets& FileSecretStore::loaded() const {
    if (secrets_) return *secrets_;
    // Filled before the file is looked at, so each early return below leaves an empty map cached
    // and the file is not tried again.
    secrets_.emplace();
    if (!FileSystem::exists(file_)) return *secrets_;
    const auto bytes = FileSystem::readFile(file_);
    if (!bytes) return *secrets_;
    try {
        const auto json = nlohmann::json::parse(*bytes);
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [name, value] : json.items()) {
            if (value.is_string()) secrets_->emplace(name, value.get<std::string>());
        }
    } catch (const std::exception&) {
        // The parser's message may quote the file's text, so it stays out of the log.
        logMessage("SecretStore: damaged secret file '" + file_.string() + "'");
        secrets_->clear();
    }
    return *secrets_;
}

bool FileSecretStore::save(const Secrets& secrets) {
    if (!FileSystem::createFolders(folder_)) return false;
    // The folder is restricted before the file is written, and a failure here stops the save, so
    // no secret is written into a folder that could not be closed to others.
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) {
        logMessage("SecretStore: cannot restrict '" + folder_.string() + "': " + ec.message());
        return false;
    }
    const nlohmann::json json(secrets);
    // An invalid UTF-8 byte is written as the replacement character; the default error handler
    // would throw here.
    if (!FileSystem::writeFileAtomically(
            file_, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
            fs::perms::owner_read | fs::perms::owner_write)) {
        return false;
    }
    secrets_ = secrets;
    return true;
}

std::optional<std::string> FileSecretStore::get(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const auto& secrets = loaded();
    const auto found = secrets.find(name);
    if (found == secrets.end()) return std::nullopt;
    return found->second;
}

bool FileSecretStore::set(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    Secrets secrets = loaded();
    secrets[name] = value;
    return save(secrets);
}

bool FileSecretStore::remove(const std::string& name) {
    std::lock_guard lock(mutex_);
    Secrets secrets = loaded();
    // Removing an unknown name counts as success and does not touch the disk.
    if (secrets.erase(name) == 0) return true;
    return save(secrets);
}

}  // namespace fnd
