// Every page a person reads in a web view (help pages, information pop-ups, articles, glossary
// entries, calculator results) has its own copy in each interface language. A copy is the
// English page translated: it keeps the page's placeholders, which the screens fill in, its links
// and its element ids, so a screen fills and follows it the same way in every language.
// Page templates and fragments that hold no text of their own ("HtmlMsg…", "_…", "dummy…") are
// shared by all languages.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/resources/BundleDb.h"

namespace {

namespace fs = std::filesystem;

const char* const kOtherLanguages[] = {"ru", "es", "ja", "fr", "de"};

bool isSharedTemplate(const std::string& name) {
    return name.starts_with("HtmlMsg") || name.starts_with("_") || name.starts_with("dummy");
}

// The English pages: the bundle's own ("<name>.html"), and those kept only in "en/".
std::vector<fs::path> englishPages() {
    std::vector<fs::path> pages;
    for (const fs::path& folder : {kvtest::bundlePath(""), kvtest::bundlePath("en")}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const fs::path& file = entry.path();
            if (entry.is_regular_file() && file.extension() == ".html" &&
                !isSharedTemplate(file.stem().string()))
                pages.push_back(file);
        }
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::string readPage(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every match of the pattern's first group, sorted, so that a copy may order its sentences
// differently but must keep each one.
std::vector<std::string> found(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    std::sort(out.begin(), out.end());
    return out;
}

// "%STYLE_IFRAME", "%LEANBM%" and the like, which the screens replace.
const std::regex kPlaceholder(R"((%[A-Z][A-Z0-9_]*%?|%@))");
// The address of a link, a style sheet or a picture.
const std::regex kLink(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re");
const std::regex kId(R"re(\b(id\s*=\s*"[^"]*"))re");

TEST(LocalisedPages, TheBundleHasThePagesAndKnowsTheTemplates) {
    const auto pages = englishPages();
    EXPECT_GT(pages.size(), 100u);
    const auto has = [&](const std::string& file) {
        return std::any_of(pages.begin(), pages.end(),
                           [&](const fs::path& p) { return p.filename() == file; });
    };
    EXPECT_TRUE(has("hlpRoot.html"));
    EXPECT_TRUE(has("infoNoFavExs.html"));
    EXPECT_FALSE(has("HtmlMsgHead.html"));
    EXPECT_FALSE(has("_cmpMy.html"));
    EXPECT_FALSE(has("dummyLocalized.html"));
}

TEST(LocalisedPages, EveryLanguageHasItsOwnCopyWithTheEnglishPlaceholdersLinksAndIds) {
    for (const fs::path& page : englishPages()) {
        const std::string english = readPage(page);
        const std::string name = page.filename().string();
        ASSERT_FALSE(english.empty()) << name;
        const bool whole = english.find("<html") != std::string::npos;
        const auto placeholders = found(english, kPlaceholder);
        const auto links = found(english, kLink);
        const auto ids = found(english, kId);
        for (const char* lang : kOtherLanguages) {
            SCOPED_TRACE(std::string(lang) + "/" + name);
            const std::string text = readPage(kvtest::bundlePath(std::string(lang) + "/" + name));
            ASSERT_FALSE(text.empty());
            EXPECT_NE(text, english);
            // A whole page names its language and its encoding; a fragment goes into one that does.
            if (whole) {
                EXPECT_NE(text.find(std::string("<html lang=\"") + lang + "\""), std::string::npos);
                EXPECT_NE(text.find("charset=\"utf-8\""), std::string::npos);
            }
            EXPECT_EQ(found(text, kPlaceholder), placeholders);
            EXPECT_EQ(found(text, kLink), links);
            EXPECT_EQ(found(text, kId), ids);
            // The page's neighbours and style sheet are found beside the copy.
            for (const std::string& link : links)
                if (link.find(':') == std::string::npos)
                    EXPECT_TRUE(fs::is_regular_file(kvtest::bundlePath(lang) / link)) << link;
        }
    }
}

// The bundle's text files as read from the source tree, those whose names the pattern matches.
std::vector<std::string> textFiles(const std::regex& pattern) {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "resources" / "text")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, pattern)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "%@", "%1$@", "%d", "[DATAFILE]" and the HTML tags, which the screens fill in or show as markup.
const std::regex kTextPlaceholder(R"((%(?:[0-9]+\$)?[@ds]|\[[A-Z]+\]|<[^>]*>))");

// A text file of the bundle has a copy of its own in each other language, with the English
// file's placeholders, and its paragraphs and the lines of a list where the English breaks them.
void expectACopyInEachLanguage(const std::string& name) {
    const std::string english = readPage(kvtest::bundlePath(name));
    ASSERT_FALSE(english.empty()) << name;
    const auto placeholders = found(english, kTextPlaceholder);
    for (const char* lang : kOtherLanguages) {
        SCOPED_TRACE(std::string(lang) + "/" + name);
        const std::string text = readPage(kvtest::bundlePath(std::string(lang) + "/" + name));
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text, english);
        EXPECT_EQ(found(text, kTextPlaceholder), placeholders);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
                  std::count(english.begin(), english.end(), '\n'));
    }
}

// The longer texts of alerts and information screens: every text file of the bundle's own but
// the exercises' texts and the database scripts ("kv…"), which no one reads.
TEST(LocalisedPages, TheMessageTextsHaveACopyInEachLanguage) {
    const auto names = textFiles(std::regex(R"((?!ex[0-9]+_[it]\.txt)(?!kv).*\.txt)"));
    EXPECT_GT(names.size(), 20u);
    for (const std::string& name : names) expectACopyInEachLanguage(name);
}

// The instructions and tips of every built-in exercise ("ex<id>_i.txt", "ex<id>_t.txt") are
// shown in the reader's language, under the exercise's name in that language.
TEST(LocalisedPages, TheExerciseTextsHaveACopyInEachLanguage) {
    const auto names = textFiles(std::regex(R"(ex[0-9]+_[it]\.txt)"));
    EXPECT_GT(names.size(), 200u);
    for (const std::string& name : names) expectACopyInEachLanguage(name);
}

}  // namespace
