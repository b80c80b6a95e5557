/*
 * Checks the shared helpers that turn entities, keys and files into text for display: names, help
 * pages, addresses, capitals, text files and routine descriptions. Several helpers depend on
 * process-wide state, namely the language number, the main bundle and the user folder. Tests that
 * touch it set it first and put it back or reset it at the end, so that their order doesn't
 * matter.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Workout.h"
#include "tests/entities/BundleScope.h"
#include "tests/support/TempDir.h"

namespace {

// The limit counts the letters kept and the space, but not the dots: "Alexa... Li" keeps 5 + 1 + 2
// = 8. On equal lengths the last name is cut, so "Anna Berg" at 8 becomes "Anna Ber...". A limit
// of 0 means none, and a name with one part is left whole even when it is longer than the limit.
// Language 3 puts the last name first but still shortens the longer part.
TEST(AppShared, UserNameShortensLongerPartFirst) {
    struct Case {
        int lang;
        const char* fname;
        const char* lname;
        int maxChars;
        const char* name;
    };
    const Case cases[] = {
        {0, "Alexander", "Li", 8, "Alexa... Li"},
        {0, "Alexander", "Li", 0, "Alexander Li"},
        {3, "Alexander", "Li", 0, "Li Alexander"},
        {3, "Alexander", "Li", 8, "Li Alexa..."},
        {0, "", "Li", 1, "Li"},
        {0, "Alexander", "", 3, "Alexander"},
        {0, "", "", 5, ""},
        {0, "Anna", "Berg", 9, "Anna Berg"},
        {0, "Anna", "Berg", 8, "Anna Ber..."},
        {0, "Ann", "Bo", 1, "... ..."},
    };
    for (const auto& c : cases) {
        AppShared::setLang(c.lang);
        KVUserInfo u(1);
        u.fname = c.fname;
        u.lname = c.lname;
        EXPECT_EQ(AppShared::getUsrName(u, c.maxChars), c.name) << c.fname << " " << c.maxChars;
    }
    // The language number is static, so it would otherwise carry over into later tests.
    AppShared::setLang(0);
}

TEST(AppShared, HelpPages) {
    const std::pair<int, const char*> pages[] = {{1, "Root"},         {5, "srvAccount"},
                                                 {17, "WSetLabel"},   {36, "ExLogOptions"},
                                                 {55, "MsrLogDates"}, {84, "GPS"}};
    for (auto [topic, page] : pages) EXPECT_EQ(AppShared::getHelpStrId(topic), page);
    // Besides values outside the range, such as -1 and 85, there are gaps within it: 6, 40 and 56
    // have no page.
    for (int topic : {0, 6, 40, 56, 85, -1})
        EXPECT_EQ(AppShared::getHelpStrId(topic), std::nullopt);
}

// A null object leaves the address as it is. Otherwise the object is written as compact JSON and
// percent-encoded into the parameter "o", with a space as %20 rather than a plus sign.
TEST(AppShared, ServiceAddresses) {
    EXPECT_EQ(AppShared::urlWithString("https://x.example/a", nullptr), "https://x.example/a");
    const nlohmann::json object = {{"a", "b c"}};
    EXPECT_EQ(AppShared::urlWithString("https://x.example/a", &object),
              "https://x.example/a?o=%7B%22a%22%3A%22b%20c%22%7D");
}

// A key with no string comes back as the key itself, which reveals the key that was built. The
// flag appends "s" for the short form. The comparison lists have an order of their own: weight
// index 1 leads to type 4, cardio index 4 to type 26, and an index past the end gives an empty
// text.
TEST(AppShared, LocalisedNames) {
    kvtest::BundleScope bundle({{"ExStatsType4s", "1RM"}, {"clc2n1", "Body mass index"}});
    EXPECT_EQ(AppShared::exStatName(4, true), "1RM");
    EXPECT_EQ(AppShared::cmpWgtExStatName(1, true), "1RM");
    EXPECT_EQ(AppShared::cmpCarExStatName(0, false), "ExStatsType16");
    EXPECT_EQ(AppShared::cmpCarExStatName(4, true), "ExStatsType26s");
    EXPECT_EQ(AppShared::cmpWgtExStatName(5, true), "");
    EXPECT_EQ(AppShared::getCalcDescr(2, 1), "Body mass index");
}

// The first character may take several bytes, as "é" does, and may grow in upper case: "ß" becomes
// "SS". Working on single bytes would break both.
TEST(AppShared, CapitalizesFirstCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "Abc"}, {"", ""}, {"éa", "Éa"}, {"ßx", "SSx"}, {"1a", "1a"}, {"Ab", "Ab"}};
    for (auto [in, out] : cases) EXPECT_EQ(AppShared::capitalizeFirstLetter(in), out) << in;
}

// A name's capitals as its language writes them: every word's first letter in English, only the
// first word's elsewhere ("Вес тела", not "Вес Тела"); a capital within stays.
TEST(AppShared, CapitalizesANameAsItsLanguageDoes) {
    // English also lowers the rest of a word, turning "LEAN" into "Lean", while the German row
    // keeps the capital of "Messung". Japanese has no case and passes through unchanged.
    const struct {
        const char *language, *in, *out;
    } cases[] = {{"en", "body weight", "Body Weight"},
                 {"en", "LEAN body MASS", "Lean Body Mass"},
                 {"en", "", ""},
                 {"ru", "вес тела", "Вес тела"},
                 {"ru", "процент жира", "Процент жира"},
                 {"fr", "tour de taille", "Tour de taille"},
                 {"es", "medida propia 1", "Medida propia 1"},
                 {"de", "eigene Messung 1", "Eigene Messung 1"},
                 {"ja", "体重", "体重"}};
    const std::string before = fnd::Bundle::main().language();
    for (const auto& c : cases) {
        fnd::Bundle::main().setLanguage(c.language);
        EXPECT_EQ(AppShared::capitalizedString(c.in), c.out) << c.language << " " << c.in;
    }
    fnd::Bundle::main().setLanguage(before);
}

TEST(AppShared, ReadsTextResources) {
    kvtest::BundleScope bundle;
    std::ofstream(bundle.path() / "note.txt") << "hello";
    // These two bytes can't occur in UTF-8, so the file exists and can be read but still gives no
    // text, just like a missing one.
    std::ofstream(bundle.path() / "bad.txt") << "\xff\xfe";
    EXPECT_EQ(AppShared::trStrFromTxtRes("note"), "hello");
    EXPECT_EQ(AppShared::trStrFromTxtRes("bad"), std::nullopt);
    EXPECT_EQ(AppShared::trStrFromTxtRes("missing"), std::nullopt);
}

// Writing replaces the former content instead of adding to it. Names that are empty, hold a slash
// or are ".." are refused for both reading and writing, which keeps access within the user folder.
TEST(AppShared, UserTextFilesInUserFolder) {
    kvtest::TempDir tmp;
    AppShared::setUserFolder(tmp.path());
    EXPECT_EQ(AppShared::strFromUsrTxtFile("share"), std::nullopt);
    EXPECT_TRUE(AppShared::strToUsrTxtFile("first", "share"));
    EXPECT_TRUE(AppShared::strToUsrTxtFile("second ü", "share"));
    EXPECT_EQ(AppShared::strFromUsrTxtFile("share"), "second ü");
    for (const char* bad : {"../share", "a/b", "", ".."}) {
        EXPECT_FALSE(AppShared::strToUsrTxtFile("x", bad)) << bad;
        EXPECT_EQ(AppShared::strFromUsrTxtFile(bad), std::nullopt);
    }
    // The first byte of a two-byte character with nothing after it, so the text is cut short and
    // not valid UTF-8.
    std::ofstream(tmp / "bin.txt") << "\xc3";
    EXPECT_EQ(AppShared::strFromUsrTxtFile("bin"), std::nullopt);
    // A folder that doesn't exist is not created; the write reports failure.
    AppShared::setUserFolder(tmp / "missing");
    EXPECT_FALSE(AppShared::strToUsrTxtFile("x", "share"));
    // The temporary folder goes away with this test, so the static setting must not keep pointing
    // at it.
    AppShared::setUserFolder({});
}

}  // namespace

namespace {

// Short forms are keyed differently: the split ends in "s1" instead of "s0", and the equipment
// gains an "s". Difficulty has one form, so "Advanced" appears in both lines.
TEST(AppShared, RoutinePropertiesInOneLine) {
    kvtest::BundleScope bundle({{"WkSplit2s0", "Split"},
                                {"WkSplit2s1", "Spl."},
                                {"WkEquip1", "Dumbbells"},
                                {"WkEquip1s", "DB"},
                                {"ExDif3", "Advanced"}});
    Workout wk;
    wk.split = 2;
    wk.equip = 1;
    wk.dif = 3;
    EXPECT_EQ(AppShared::getWkPropsDescription(wk, false), "Split, Dumbbells, Advanced");
    EXPECT_EQ(AppShared::getWkPropsDescription(wk, true), "Spl., DB, Advanced");
}

TEST(AppShared, DayNameOrDefault) {
    kvtest::BundleScope bundle({{"Day", "Day"}, {"noname", "no name"}});
    Workout wk;
    // Each day gets a pointer to its workout, through which its position can be found: index 1
    // becomes "B" and index 2 "C".
    for (int i = 0; i < 3; ++i) wk.days.push_back(std::make_shared<CDay>(&wk));
    wk.days[0]->title = "Legs";
    // A title made up of blanks, tabs or line breaks counts as no name.
    wk.days[1]->title = "   ";
    wk.days[2]->title = " \n\t";
    EXPECT_EQ(AppShared::getCDayNameOrDef(*wk.days[0]), "Legs");
    EXPECT_EQ(AppShared::getCDayNameOrDef(*wk.days[1]), "Day B  (no name)");
    EXPECT_EQ(AppShared::getCDayNameOrDef(*wk.days[2]), "Day C  (no name)");
    // A day without a workout has no position, so the letter is left out and the spaces around it
    // remain, three in a row.
    CDay loose;
    EXPECT_EQ(AppShared::getCDayNameOrDef(loose), "Day   (no name)");
}

}  // namespace
