/*
 * Holds a flat map of text settings behind one mutex. load() parses into a local map without the
 * lock and then puts the result in place, so a reader meets either the old set or the new one.
 * get() logs a missing key together with the file last given to load(), while contains() asks
 * quietly.
 */
#include "Platform/foundation/Settings.h"

#include <nlohmann/json.hpp>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Log.h"

namespace fnd {

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

bool Settings::load(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    bool ok = false;
    // The file is optional: without it every setting is missing, which each use reports.
    std::optional<std::string> bytes;
    if (FileSystem::exists(file)) bytes = FileSystem::readFile(file);
    if (bytes) {
        try {
            const auto json = nlohmann::json::parse(*bytes);
            // Caught just below, so that an array or a bare value ends like a syntax error, with
            // ok false and no values.
            if (!json.is_object()) throw std::runtime_error("not a JSON object");
            for (const auto& [key, value] : json.items()) {
                if (value.is_string()) {
                    values.emplace(key, value.get<std::string>());
                } else {
                    logMessage("Settings: '" + key + "' in '" + file.string() +
                               "' is not a text and is ignored");
                }
            }
            ok = true;
        } catch (const std::exception&) {
            // The parser's message may quote secrets from the file.
            logMessage("Settings: '" + file.string() + "' is not a JSON object of texts");
        }
    }
    std::lock_guard lock(mutex_);
    // Reached after a failure too: a missing or damaged file drops the settings loaded earlier.
    // The path is kept even then, so that get() can name it.
    values_ = std::move(values);
    file_ = file;
    return ok;
}

void Settings::replace(std::map<std::string, std::string> values) {
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
    // An empty path makes get() report that no settings file is loaded.
    file_.clear();
}

std::optional<std::string> Settings::get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found != values_.end()) return found->second;
    logMessage("Settings: the setting '" + key + "' is missing" +
               (file_.empty() ? std::string(" (no settings file loaded)")
                              : " from '" + file_.string() + "'"));
    return std::nullopt;
}

bool Settings::contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

}  // namespace fnd
