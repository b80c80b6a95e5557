/*
 * Ties each Key to its name and kind in one table, groups the keys by feature and checks the
 * values in fnd::Settings::shared() against both. An object holds nothing but its feature; the
 * settings and the remembered path are shared by the whole process, so load() has to run before
 * the values are asked for. invalidKeys() does the checking, and both isConfigured() and
 * notConfiguredMessage() rest on it, reading the settings afresh each time.
 */
#include "Classes/context/KVServiceSettings.h"

#include <cstdlib>
#include <iterator>
#include <mutex>

#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Settings.h"

namespace {

using Key = KVServiceSettings::Key;

// An address is checked by isValidAddress(); any other value only has to be non-empty.
struct KeyInfo {
    const char* name;
    bool isAddress;
};

// In the order of Key.
constexpr KeyInfo kKeys[] = {
    {"vendorServerUrl", true},      {"vendorWebUrl", true},
    {"vendorMailSender", false},    {"vendorScrambleWord", false},
    {"runKeeperClientID", false},   {"runKeeperClientSecret", false},
    {"runKeeperWebUrl", true},      {"runKeeperApiUrl", true},
    {"underArmourClientID", false}, {"underArmourClientSecret", false},
    {"underArmourApiUrl", true},    {"underArmourAuthUrl", true},
    {"videoEmbedUrl", true},        {"helpVideoUrl", true},
    {"supportMail", false},
};
// Stops the build when a key is added without its row, as long as SupportMail stays the last
// enumerator. It compares sizes only: two rows in the wrong order still compile, and each key then
// reads the other's value.
static_assert(std::size(kKeys) == static_cast<std::size_t>(Key::SupportMail) + 1);

const KeyInfo& infoOf(Key key) {
    return kKeys[static_cast<std::size_t>(key)];
}

// The lists are built on the first call and live until the program ends, so the returned
// references stay valid. VendorWebUrl stands in two lists: when it is missing, both VendorServer
// and VendorWeb count as not configured.
const std::vector<Key>& keysOf(KVServiceSettings::Feature feature) {
    static const std::vector<Key> vendor = {Key::VendorServerUrl, Key::VendorWebUrl,
                                            Key::VendorMailSender, Key::VendorScrambleWord};
    static const std::vector<Key> runKeeper = {Key::RunKeeperClientId, Key::RunKeeperClientSecret,
                                               Key::RunKeeperWebUrl, Key::RunKeeperApiUrl};
    static const std::vector<Key> underArmour = {Key::UnderArmourClientId,
                                                 Key::UnderArmourClientSecret,
                                                 Key::UnderArmourApiUrl, Key::UnderArmourAuthUrl};
    static const std::vector<Key> vendorWeb = {Key::VendorWebUrl};
    static const std::vector<Key> video = {Key::VideoEmbedUrl};
    switch (feature) {
        case KVServiceSettings::Feature::VendorServer:
            return vendor;
        case KVServiceSettings::Feature::RunKeeper:
            return runKeeper;
        case KVServiceSettings::Feature::UnderArmour:
            return underArmour;
        case KVServiceSettings::Feature::VendorWeb:
            return vendorWeb;
        case KVServiceSettings::Feature::VideoService:
            return video;
    }
    // Reached only by a value that is no enumerator, so that every path returns a reference.
    return vendor;
}

// Guards loadedFile alone, which load() writes and file() reads; the settings themselves are not
// under it.
std::mutex fileMutex;
std::optional<std::filesystem::path> loadedFile;

}  // namespace

KVServiceSettings::KVServiceSettings(Feature feature) : feature_(feature) {}

const std::vector<Key>& KVServiceSettings::keys() const {
    return keysOf(feature_);
}

std::vector<std::string> KVServiceSettings::invalidKeys() const {
    const auto& settings = fnd::Settings::shared();
    std::vector<std::string> invalid;
    for (const Key key : keysOf(feature_)) {
        const KeyInfo& info = infoOf(key);
        // contains() first: get() logs a missing key, and the message already names it.
        const auto value = settings.contains(info.name) ? settings.get(info.name) : std::nullopt;
        // The test of `value` comes first, so a missing key is invalid and never dereferenced.
        const bool valid = value && (info.isAddress ? isValidAddress(*value) : !value->empty());
        if (!valid) invalid.emplace_back(info.name);
    }
    return invalid;
}

const char* KVServiceSettings::name(Key key) {
    return infoOf(key).name;
}

// Gives the value as stored, even one invalidKeys() would name; a missing key and an empty value
// look the same here.
std::string KVServiceSettings::value(Key key) {
    const auto& settings = fnd::Settings::shared();
    const char* name = infoOf(key).name;
    return settings.contains(name) ? settings.get(name).value_or("") : std::string();
}

std::string KVServiceSettings::featureName() const {
    switch (feature_) {
        case Feature::VendorServer:
        case Feature::VendorWeb:
            return "Kalvora";
        case Feature::VideoService:
            return "YouTube";
        case Feature::RunKeeper:
            return "RunKeeper";
        case Feature::UnderArmour:
            return "MapMyFitness";
    }
    return {};
}

std::string KVServiceSettings::notConfiguredMessage() const {
    std::string names;
    // The comma goes before each name but the first: two invalid keys read "vendorServerUrl",
    // "vendorWebUrl".
    for (const auto& key : invalidKeys()) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    return formatText(fnd::Bundle::main().localizedString("svcNotConfigured"),
                      {featureName(), names, file().string()});
}

bool KVServiceSettings::isValidAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.substr(0, scheme.size()) != scheme) return false;
    const std::string_view rest = address.substr(scheme.size());
    // After the scheme, "host/v1" passes, while "/v1" has no host and "host/" ends in a slash.
    if (rest.empty() || rest.front() == '/' || rest.back() == '/') return false;
    for (const char c : rest) {
        // Where char is signed, a byte above 0x7f would be negative and fail the `<= ' '` test; as
        // unsigned it passes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f || c == '?' || c == '#' || c == '\\') return false;
    }
    return true;
}

std::optional<std::filesystem::path> KVServiceSettings::fileArgument(std::string_view argument) {
    constexpr std::string_view prefix = "--settings=";
    // A bare "--settings=" names no file and counts as no argument.
    if (argument.substr(0, prefix.size()) != prefix || argument.size() == prefix.size())
        return std::nullopt;
    return std::filesystem::path(argument.substr(prefix.size()));
}

std::filesystem::path KVServiceSettings::defaultFile() {
    std::filesystem::path folder;
    // A variable that is set but empty is treated as unset; with neither variable, the current
    // folder is the base.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
        folder = xdg;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        folder = std::filesystem::path(home) / ".config";
    else
        folder = std::filesystem::current_path();
    return folder / "kvtrainer" / "settings.json";
}

bool KVServiceSettings::load(const std::filesystem::path& file) {
    {
        // The path is noted before the file is read and stays when loading fails, so that messages
        // name the file that was tried. The lock ends before the read, so file() does not wait for
        // it.
        std::lock_guard lock(fileMutex);
        loadedFile = file;
    }
    return fnd::Settings::shared().load(file);
}

std::filesystem::path KVServiceSettings::file() {
    std::lock_guard lock(fileMutex);
    return loadedFile ? *loadedFile : defaultFile();
}
