/*
 * Checks how Settings loads texts from a JSON file, what it logs, and that a failed load leaves it
 * empty. Log lines may name keys but must not show values from a damaged file.
 */
#include <gtest/gtest.h>

#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::Settings;

TEST(Settings, ReadsTextsAndNamesMissingKeysInTheLog) {
    kvtest::TempDir dir;
    const auto file = dir / "settings.json";
    fnd::FileSystem::writeFileAtomically(
        file, R"({"serverBaseUrl": "https://example.test/api", "retries": 3})");
    Settings settings;
    fnd::LogCapture log;
    ASSERT_TRUE(settings.load(file));
    EXPECT_EQ(settings.get("serverBaseUrl"), "https://example.test/api");
    // A value that is not a text does not make the load fail, but its key is named in the log.
    EXPECT_TRUE(log.contains("'retries'"));
    EXPECT_FALSE(settings.contains("rkClientId"));
    EXPECT_FALSE(settings.get("rkClientId"));
    EXPECT_TRUE(log.contains("'rkClientId' is missing"));
}

TEST(Settings, MissingOrDamagedFileLeavesNoSettings) {
    kvtest::TempDir dir;
    fnd::FileSystem::writeFileAtomically(dir / "bad.json", R"({"secret": "abc)");
    Settings settings;
    // Gives the settings something to lose: a failed load must clear earlier values and not leave
    // them in use.
    settings.replace({{"a", "1"}});
    fnd::LogCapture log;
    EXPECT_FALSE(settings.load(dir / "bad.json"));
    EXPECT_FALSE(settings.contains("a"));
    EXPECT_FALSE(log.contains("abc"));
    EXPECT_FALSE(settings.load(dir / "missing.json"));
}

// A missing file clears the settings just as a damaged one does, but without a log line.
TEST(Settings, MissingFileIsNoError) {
    kvtest::TempDir dir;
    Settings settings;
    settings.replace({{"a", "1"}});
    fnd::LogCapture log;
    EXPECT_FALSE(settings.load(dir / "missing.json"));
    EXPECT_FALSE(settings.contains("a"));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
