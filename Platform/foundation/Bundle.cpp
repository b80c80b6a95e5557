/*
 * Finds resource files and interface texts in a folder, preferring the current language's version.
 * folder_ and language_ decide where path() and strings() look; the string table is cached in
 * strings_ and dropped when either changes. Lookups report missing things through empty results,
 * or through the key itself for interface texts, instead of throwing.
 */
#include "Platform/foundation/Bundle.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/StringTableReader.h"

namespace fnd {

namespace {

bool isInterfaceLanguage(const std::string& language) {
    return std::any_of(std::begin(Bundle::kLanguages), std::end(Bundle::kLanguages),
                       [&](const char* l) { return language == l; });
}

// Resource names are relative and stay inside the bundle.
bool isSafeName(const std::string& name) {
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused.
    const Bundle::Path p(name);
    if (name.empty() || p.is_absolute()) return false;
    return std::none_of(p.begin(), p.end(), [](const Bundle::Path& part) { return part == ".."; });
}

}  // namespace

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    const std::string language = Locale::languageOf(Locale::current());
    language_ = isInterfaceLanguage(language) ? language : "en";
}

void Bundle::setResourcePath(const Path& folder) {
    folder_ = folder;
    // The cached table came from the old folder. This also ends the life of the map that strings()
    // returned by reference.
    strings_.reset();
}

int Bundle::languageIndex() const {
    const auto* found = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                     [&](const char* l) { return language_ == l; });
    // The constructor and setLanguage() admit only members of kLanguages, so the search succeeds:
    // "ru" gives 1.
    return static_cast<int>(found - std::begin(kLanguages));
}

bool Bundle::setLanguage(const std::string& language) {
    if (!isInterfaceLanguage(language)) {
        logMessage("Bundle: '" + language + "' is not an interface language");
        return false;
    }
    if (language != language_) strings_.reset();
    language_ = language;
    return true;
}

std::optional<Bundle::Path> Bundle::path(const std::string& name, const std::string& ext) const {
    // An empty extension is allowed but would fail isSafeName(), so "x" stands in for it in the
    // check.
    if (!isSafeName(name) || !isSafeName(ext.empty() ? "x" : ext)) return std::nullopt;
    const std::string file = ext.empty() ? name : name + "." + ext;
    // With language "de", "help" and "html" try de/help.html, then help.html. The error_code
    // overload makes a file system error count as not found.
    for (const Path& candidate : {folder_ / language_ / file, folder_ / file}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Bundle::text(const std::string& name, const std::string& ext) const {
    const auto found = path(name, ext);
    if (!found) return std::nullopt;
    return FileSystem::readFile(*found);
}

std::string Bundle::infoValue(const std::string& key) const {
    const auto bytes = FileSystem::readFile(folder_ / "Info.json");
    if (!bytes) return {};
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the empty text below.
    const auto info = nlohmann::json::parse(*bytes, nullptr, false);
    if (!info.is_object() || !info.contains(key) || !info[key].is_string()) return {};
    return info[key].get<std::string>();
}

std::string Bundle::localizedString(const std::string& key) const {
    const auto& table = strings();
    const auto found = table.find(key);
    return found != table.end() ? found->second : key;
}

const std::map<std::string, std::string>& Bundle::strings() const {
    if (strings_) return *strings_;
    // Filled in before the file is read, so a missing, unreadable or damaged table stays cached as
    // an empty one: it is not read and logged again at each lookup.
    strings_.emplace();
    const Path file = folder_ / "strings" / (language_ + ".json");
    if (!FileSystem::exists(file)) {
        logMessage("Bundle: no string table '" + file.string() + "'");
        return *strings_;
    }
    const auto bytes = FileSystem::readFile(file);
    if (!bytes) return *strings_;
    if (const auto damage = StringTableReader::read(*bytes, *strings_)) {
        logMessage("Bundle: damaged string table '" + file.string() + "': " + *damage);
        // Drops entries read before the damage, so that texts fall back to their keys together.
        strings_->clear();
    }
    return *strings_;
}

std::string localized(const std::string& key) {
    return Bundle::main().localizedString(key);
}

}  // namespace fnd
