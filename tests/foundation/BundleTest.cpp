/*
 * Checks how the main bundle finds files, localized strings and Info values, and which languages
 * it accepts. The bundle is shared by the whole process, so the fixture points it at a temporary
 * folder and afterwards restores both its path and its language. Tests put files into that folder,
 * choose a language and ask the bundle for the result. The last test leaves the bundle aside and
 * compares the string tables in the source tree.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using fnd::Bundle;
using fnd::FileSystem;

// Points the main bundle at a temporary folder for one test, then back.
class BundleTest : public testing::Test {
  protected:
    // The old path and language are saved in the initializers, before the body redirects the
    // bundle. The language is left as it was, so a test that depends on it sets its own.
    BundleTest()
        : bundle_(Bundle::main()),
          oldPath_(bundle_.resourcePath()),
          oldLanguage_(bundle_.language()) {
        bundle_.setResourcePath(dir_.path());
    }
    // Runs before dir_ is destroyed, so the bundle does not point at a removed folder.
    ~BundleTest() override {
        bundle_.setResourcePath(oldPath_);
        bundle_.setLanguage(oldLanguage_);
    }
    // The name may contain a folder, as in "de/hlp1.html"; that folder is made first because the
    // atomic write does not create it.
    void put(const std::string& name, const std::string& text) {
        const auto file = dir_ / name;
        FileSystem::createFolders(file.parent_path());
        FileSystem::writeFileAtomically(file, text);
    }

    kvtest::TempDir dir_;
    Bundle& bundle_;
    Bundle::Path oldPath_;
    std::string oldLanguage_;
};

// The language's folder is searched before the root: with "de" set, hlp1 comes from de/, while
// hlp2, which is missing there, falls back to the root.
TEST_F(BundleTest, PathPrefersTheLanguageFolder) {
    put("de/hlp1.html", "de");
    put("hlp1.html", "base");
    put("hlp2.html", "base2");
    put("README", "plain");
    ASSERT_TRUE(bundle_.setLanguage("de"));
    EXPECT_EQ(bundle_.languageIndex(), 5);
    EXPECT_EQ(bundle_.text("hlp1", "html"), "de");
    EXPECT_EQ(bundle_.text("hlp2", "html"), "base2");
    EXPECT_EQ(bundle_.text("README", ""), "plain");
    ASSERT_TRUE(bundle_.setLanguage("ja"));
    EXPECT_EQ(bundle_.languageIndex(), 3);
    EXPECT_EQ(bundle_.path("hlp1", "html"), dir_ / "hlp1.html");
    EXPECT_FALSE(bundle_.path("hlp3", "html"));
    // Names that climb out of the folder and absolute paths give no path, even where such a file
    // exists.
    EXPECT_FALSE(bundle_.path("../hlp1", "html"));
    EXPECT_FALSE(bundle_.path("/etc/passwd", ""));
}

TEST_F(BundleTest, LanguagesOutsideTheSixAreRefused) {
    // An accepted language is set first, to show that a refused one leaves it in place.
    ASSERT_TRUE(bundle_.setLanguage("fr"));
    fnd::LogCapture log;
    EXPECT_FALSE(bundle_.setLanguage("it"));
    EXPECT_EQ(bundle_.language(), "fr");
}

TEST_F(BundleTest, StringsComeFromTheLanguagesTableWithTheKeyAsFallback) {
    put("strings/en.json", R"({"tbBack": "Back", "hmHome": "Home"})");
    put("strings/de.json", R"({"tbBack": "Zurück"})");
    // This table breaks off, the next one is an array, and French has none. In all three cases the
    // key itself comes back and the log names the file.
    put("strings/ru.json", R"({"tbBack": )");
    put("strings/es.json", R"(["tbBack", "Atrás"])");
    // Only the object's own texts count; of a key given twice, the later text.
    put("strings/ja.json", R"({"tbBack": {"tbBack": "x"}, "hmHome": 5, "ok": "1", "ok": "2"})");
    fnd::LogCapture log;
    // German has no hmHome and gives the key, not the English "Home": one language does not borrow
    // from another. English is asked again later, after other tables were in use.
    const struct {
        const char* language;
        const char* key;
        const char* expected;
    } cases[] = {
        {"en", "tbBack", "Back"},   {"de", "tbBack", "Zurück"}, {"de", "hmHome", "hmHome"},
        {"ru", "tbBack", "tbBack"}, {"fr", "tbBack", "tbBack"}, {"en", "hmHome", "Home"},
        {"es", "tbBack", "tbBack"}, {"ja", "tbBack", "tbBack"}, {"ja", "hmHome", "hmHome"},
        {"ja", "ok", "2"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(bundle_.setLanguage(c.language));
        EXPECT_EQ(bundle_.localizedString(c.key), c.expected) << c.language << " " << c.key;
    }
    EXPECT_TRUE(log.contains("ru.json"));
    EXPECT_TRUE(log.contains("fr.json"));
    EXPECT_TRUE(log.contains("es.json': not a JSON object"));
}

TEST_F(BundleTest, InfoValuesComeFromTheBuildsInfoFile) {
    fnd::LogCapture log;
    EXPECT_EQ(bundle_.infoValue("CFBundleVersion"), "");
    put("Info.json", R"({"CFBundleVersion": "2.3.1", "n": 4})");
    // The value is found although the file was missing at the first call. A number such as n
    // counts as no text and gives an empty string.
    EXPECT_EQ(bundle_.infoValue("CFBundleVersion"), "2.3.1");
    EXPECT_EQ(bundle_.infoValue("n"), "");
    EXPECT_EQ(bundle_.infoValue("missing"), "");
}

TEST(StringTables, AllLanguagesHaveTheSameKeys) {
    const Bundle::Path folder = Bundle::Path(KV_SOURCE_DIR) / "resources" / "strings";
    if (!FileSystem::isFolder(folder)) GTEST_SKIP() << "no string tables yet";
    std::set<std::string> reference;
    for (const char* language : Bundle::kLanguages) {
        const auto bytes = FileSystem::readFile(folder / (std::string(language) + ".json"));
        ASSERT_TRUE(bytes) << language;
        // With exceptions off, broken JSON gives a discarded value, which the object check below
        // catches.
        const auto json = nlohmann::json::parse(*bytes, nullptr, false);
        ASSERT_TRUE(json.is_object()) << language;
        std::set<std::string> keys;
        for (const auto& [key, value] : json.items()) {
            EXPECT_TRUE(value.is_string()) << language << " " << key;
            keys.insert(key);
        }
        // The first language's keys become the reference for the others.
        if (reference.empty()) reference = keys;
        EXPECT_EQ(keys, reference) << language;
    }
}

}  // namespace
