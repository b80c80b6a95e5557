#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The deployment settings of one feature that talks to a web service (addresses, client ids
// and secrets, read from the settings file into fnd::Settings), checked before the feature is
// used. Values are never logged nor shown; only key names and the file's path are. Every
// reader of these settings asks by Key, so that a key's name is spelled once, here.
class KVServiceSettings {
  public:
    // VendorWeb: the vendor's web site alone (its pages and the manual); VideoService: the
    // video service's embedded player.
    enum class Feature { VendorServer, RunKeeper, UnderArmour, VendorWeb, VideoService };
    // The features' keys, then the two that belong to no feature: the help videos' address and
    // the support's mail addresses (separated by commas).
    enum class Key {
        VendorServerUrl,
        VendorWebUrl,
        VendorMailSender,
        VendorScrambleWord,
        RunKeeperClientId,
        RunKeeperClientSecret,
        RunKeeperWebUrl,
        RunKeeperApiUrl,
        UnderArmourClientId,
        UnderArmourClientSecret,
        UnderArmourApiUrl,
        UnderArmourAuthUrl,
        VideoEmbedUrl,
        HelpVideoUrl,
        SupportMail,
    };

    explicit KVServiceSettings(Feature feature);

    // The feature's keys, in order.
    const std::vector<Key>& keys() const;
    // The keys whose value is missing or invalid (an address must be absolute https, with no
    // query and no trailing "/"; any other value must not be empty); empty when all are fine.
    std::vector<std::string> invalidKeys() const;
    bool isConfigured() const { return invalidKeys().empty(); }
    // The key's name in the settings file.
    static const char* name(Key key);
    // The key's value; empty when missing.
    static std::string value(Key key);
    // The feature's name as shown to the user.
    std::string featureName() const;
    // The localised "svcNotConfigured": the feature, its invalid keys and the settings file.
    std::string notConfiguredMessage() const;

    static bool isValidAddress(std::string_view address);

    // The settings file: "--settings=FILE" names it; otherwise defaultFile().
    static std::optional<std::filesystem::path> fileArgument(std::string_view argument);
    // $XDG_CONFIG_HOME/kvtrainer/settings.json, else ~/.config/kvtrainer/settings.json.
    static std::filesystem::path defaultFile();
    // Loads the file into fnd::Settings::shared() (a missing file is logged and leaves no
    // settings) and remembers it for the messages.
    static bool load(const std::filesystem::path& file);
    // The file loaded last, else defaultFile().
    static std::filesystem::path file();

  private:
    Feature feature_;
};
