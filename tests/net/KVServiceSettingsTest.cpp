/*
 * Checks where the service settings file is looked for, which values count as usable and what the
 * user is told when some are not. Loading a file fills settings shared by the whole process; an
 * object made for one feature then lists that feature's invalid keys and words the message.
 * Because the settings, the bundle language and XDG_CONFIG_HOME outlive a test, the fixture starts
 * each one in English and afterwards empties the settings and restores the variable.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/context/KVServiceSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/Settings.h"
#include "tests/support/TempDir.h"

namespace kvtest {
namespace {

using Feature = KVServiceSettings::Feature;

// Restores the shared settings, the settings file and an environment variable.
class ServiceSettings : public ::testing::Test {
  protected:
    ServiceSettings() {
        // Copied into a string because a later setenv may invalidate the pointer. The optional
        // stays empty when the variable wasn't set, which differs from being set to nothing.
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) xdg_ = xdg;
        fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
        fnd::Bundle::main().setLanguage("en");
    }
    // A variable that was unset before is removed again instead of being left with the test's
    // value.
    ~ServiceSettings() override {
        if (xdg_)
            setenv("XDG_CONFIG_HOME", xdg_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fnd::Settings::shared().replace({});
    }

    std::optional<std::string> xdg_;
};

// A complete, valid set for one feature, so that a test can spoil a single key and know the others
// are in order.
const std::map<std::string, std::string> kRunKeeper = {
    {"runKeeperClientID", "rk-id-value"},
    {"runKeeperClientSecret", "rk-secret-value"},
    {"runKeeperWebUrl", "https://runkeeper.example"},
    {"runKeeperApiUrl", "https://api.runkeeper.example/v1"}};

TEST_F(ServiceSettings, SettingsFileComesFromTheArgumentOrTheConfigFolder) {
    EXPECT_EQ(KVServiceSettings::fileArgument("--settings=/etc/kv/s.json"), "/etc/kv/s.json");
    // An option without a path counts as no option at all, just like a different option on the
    // next line.
    EXPECT_FALSE(KVServiceSettings::fileArgument("--settings="));
    EXPECT_FALSE(KVServiceSettings::fileArgument("--display=0"));
    setenv("XDG_CONFIG_HOME", "/home/me/conf", 1);
    EXPECT_EQ(KVServiceSettings::defaultFile(), "/home/me/conf/kvtrainer/settings.json");
    // Without the variable, the path falls back to .config in the home folder.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(KVServiceSettings::defaultFile(),
              std::filesystem::path(std::getenv("HOME")) / ".config/kvtrainer/settings.json");

    TempDir dir;
    nlohmann::json json(kRunKeeper);
    fnd::FileSystem::writeFileAtomically(dir / "settings.json", json.dump());
    // Goes the way a command line would: the option text gives the path, and that path is loaded.
    const auto file =
        KVServiceSettings::fileArgument("--settings=" + (dir / "settings.json").string());
    ASSERT_TRUE(file);
    ASSERT_TRUE(KVServiceSettings::load(*file));
    EXPECT_EQ(KVServiceSettings::file(), dir / "settings.json");
    const KVServiceSettings runKeeper(Feature::RunKeeper);
    EXPECT_TRUE(runKeeper.isConfigured());
    EXPECT_EQ(KVServiceSettings::value(KVServiceSettings::Key::RunKeeperClientId), "rk-id-value");
}

TEST_F(ServiceSettings, AddressesMustBeAbsoluteHttpsWithoutQueryOrTrailingSlash) {
    struct Case {
        std::optional<std::string> value;
        bool valid;
    };
    const std::vector<Case> cases = {{std::nullopt, false},
                                     {"", false},
                                     {"http://x", false},
                                     {"https://x/", false},
                                     {"https://x?a=1", false},
                                     {"https://", false},
                                     {"x.example", false},
                                     {"https://x", true},
                                     {"https://x.example/api/v2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(missing)"));
        // Each case works on a fresh copy with the key removed, so nullopt leaves it missing while
        // "" stores it empty.
        auto values = kRunKeeper;
        values.erase("runKeeperApiUrl");
        if (c.value) values["runKeeperApiUrl"] = *c.value;
        fnd::Settings::shared().replace(values);
        const auto invalid = KVServiceSettings(Feature::RunKeeper).invalidKeys();
        EXPECT_EQ(invalid.empty(), c.valid);
        if (!c.valid) {
            // Just the spoiled key is reported; the valid ones beside it don't appear.
            EXPECT_EQ(invalid, std::vector<std::string>{"runKeeperApiUrl"});
        }
    }
}

TEST_F(ServiceSettings, MessageNamesFeatureKeysAndFileButNoValue) {
    TempDir dir;
    // Of the four keys, the ID is valid, the client secret is missing, the API address isn't https
    // and the auth address has a query. That gives three invalid keys, each for a different
    // reason.
    fnd::FileSystem::writeFileAtomically(
        dir / "settings.json",
        R"({"underArmourClientID": "ua-id-value", "underArmourApiUrl": "http://ua-secret-host",
            "underArmourAuthUrl": "https://auth.example?key=ua-secret-query"})");
    fnd::LogCapture log;
    ASSERT_TRUE(KVServiceSettings::load(dir / "settings.json"));
    const KVServiceSettings underArmour(Feature::UnderArmour);
    EXPECT_EQ(underArmour.invalidKeys(),
              (std::vector<std::string>{"underArmourClientSecret", "underArmourApiUrl",
                                        "underArmourAuthUrl"}));
    const std::string message = underArmour.notConfiguredMessage();
    for (const std::string part : {"MapMyFitness", "\"underArmourClientSecret\"",
                                   "\"underArmourApiUrl\"", "\"underArmourAuthUrl\""}) {
        EXPECT_NE(message.find(part), std::string::npos) << part;
    }
    EXPECT_NE(message.find((dir / "settings.json").string()), std::string::npos);
    // A key that is in order isn't mentioned, so the message lists just what needs attention.
    EXPECT_EQ(message.find("underArmourClientID"), std::string::npos);
    // The planted values contain "secret" or "value" in lower case. The search respects case, so
    // the key name underArmourClientSecret, with its capital S, doesn't trip it.
    for (const auto& text : log.lines()) {
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("value"), std::string::npos) << text;
    }
    // The hyphen ties the search to the planted addresses, "ua-secret-host" and "ua-secret-query".
    EXPECT_EQ(message.find("secret-"), std::string::npos);
    EXPECT_EQ(message.find("value"), std::string::npos);
}

TEST_F(ServiceSettings, MissingFileIsQuietAndEveryLanguageNamesKeysAndFile) {
    fnd::LogCapture log;
    // Loading fails, yet the path is remembered: the messages below have to name it.
    EXPECT_FALSE(KVServiceSettings::load("/nowhere/kvtrainer/settings.json"));
    for (const char* language : fnd::Bundle::kLanguages) {
        SCOPED_TRACE(language);
        // The language is switched before the message is asked for, so each round gets its text in
        // that language.
        fnd::Bundle::main().setLanguage(language);
        const std::string message = KVServiceSettings(Feature::VendorServer).notConfiguredMessage();
        EXPECT_NE(message.find("Kalvora"), std::string::npos);
        EXPECT_NE(message.find("\"vendorScrambleWord\""), std::string::npos);
        EXPECT_NE(message.find("/nowhere/kvtrainer/settings.json"), std::string::npos);
        // A percent sign left in the text would mean that a format mark wasn't filled in for this
        // language.
        EXPECT_EQ(message.find("%"), std::string::npos);
    }
    fnd::Bundle::main().setLanguage("en");
    // The file is optional: only a use of a setting says what is missing.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace kvtest
