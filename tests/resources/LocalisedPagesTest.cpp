// The information pages that the library's filter and option dialogs and the schedule editor
// pop up: each interface language has its own copy, which keeps the English page's
// placeholders so that the screens can fill it in the same way.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/resources/BundleDb.h"

namespace {

const char* const kOtherLanguages[] = {"ru", "es", "ja", "fr", "de"};

const char* const kPages[] = {"wkHlpDif",    "wkHlpEquip", "wkHlpIso",  "exTmTypeInfo",
                              "exWgtX2Info", "exAWGTInfo", "exBWGTInfo", "excalInfo",
                              "infoBreath",  "infoSchTypes"};

std::string readPage(const std::string& relative) {
    std::ifstream in(kvtest::bundlePath(relative));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LocalisedPages, EveryLanguageHasItsOwnCopyWithTheEnglishPlaceholders) {
    for (const char* page : kPages) {
        const std::string english = readPage(std::string(page) + ".html");
        ASSERT_FALSE(english.empty()) << page;
        for (const char* lang : kOtherLanguages) {
            SCOPED_TRACE(std::string(lang) + "/" + page);
            const std::string text = readPage(std::string(lang) + "/" + page + ".html");
            ASSERT_FALSE(text.empty());
            EXPECT_NE(text, english);
            EXPECT_NE(text.find(std::string("lang=\"") + lang + "\""), std::string::npos);
            EXPECT_NE(text.find("charset=\"utf-8\""), std::string::npos);
            for (const char* placeholder : {"%STYLE_IFRAME", "%VIEWPORT_WIDTH"})
                EXPECT_EQ(text.find(placeholder) == std::string::npos,
                          english.find(placeholder) == std::string::npos)
                    << placeholder;
        }
    }
}

}  // namespace
