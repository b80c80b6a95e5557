// The string tables of the six interface languages: the same keys everywhere, every text
// filled in, and "lang" naming the table's own language.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

#include "tests/resources/BundleDb.h"

namespace {

const char* const kLanguages[] = {"en", "ru", "es", "ja", "fr", "de"};

std::map<std::string, nlohmann::json> readTables() {
    std::map<std::string, nlohmann::json> tables;
    for (auto lang : kLanguages) {
        std::ifstream in(kvtest::bundlePath(std::string("strings/") + lang + ".json"));
        tables[lang] = nlohmann::json::parse(in, nullptr, false);
    }
    return tables;
}

TEST(StringTables, EveryLanguageHasTheSameKeys) {
    auto tables = readTables();
    std::set<std::string> english;
    for (auto& [key, value] : tables["en"].items()) english.insert(key);
    ASSERT_FALSE(english.empty());
    for (auto lang : kLanguages) {
        const auto& table = tables[lang];
        ASSERT_TRUE(table.is_object()) << lang;
        std::set<std::string> keys;
        for (auto& [key, value] : table.items()) {
            keys.insert(key);
            EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty())
                << lang << ": " << key;
        }
        EXPECT_EQ(keys, english) << lang;
        EXPECT_EQ(table.value("lang", ""), lang);
    }
}

// Texts shown side by side as a choice (the log footer's segments, the routine exercise's sheet)
// differ in every language.
TEST(StringTables, ChoicesShownTogetherReadApart) {
    const std::pair<const char*, const char*> choices[] = {
        {"wkReminder", "wkNote"}, {"wkReminder", "exInfo"}, {"wkReminder", "hmHistory"}};
    auto tables = readTables();
    for (auto lang : kLanguages)
        for (const auto& [a, b] : choices)
            EXPECT_NE(tables[lang].value(a, ""), tables[lang].value(b, ""))
                << lang << ": " << a << " and " << b;
}

// A sheet that shows or hides the muscles on the routine's page and opens the body map beside it
// names the two apart: the body map's text is not the other's own word ("Мышцы" beside
// "Показать мышцы"), whatever the case of its first letter.
TEST(StringTables, TheBodyMapReadsApartFromShowingTheMuscles) {
    auto tables = readTables();
    for (auto lang : kLanguages) {
        std::string map = tables[lang].value("hmBMap", "");
        ASSERT_FALSE(map.empty()) << lang;
        // Without its first character, upper or lower case alike.
        size_t first = 1;
        while (first < map.size() && (static_cast<unsigned char>(map[first]) & 0xC0) == 0x80)
            ++first;
        map.erase(0, first);
        for (const char* key : {"wkMssShow", "wkMssHide"})
            EXPECT_EQ(tables[lang].value(key, "").find(map), std::string::npos)
                << lang << ": " << key << " and hmBMap";
    }
}

TEST(StringTables, NamePatternsCoverTheirRanges) {
    auto tables = readTables();
    const auto& en = tables["en"];
    std::vector<std::string> keys;
    for (int t = 0; t <= 27; ++t) {
        keys.push_back("ExStatsType" + std::to_string(t));
        keys.push_back("ExStatsType" + std::to_string(t) + "s");
    }
    for (int unit = 0; unit <= 7; ++unit) {
        keys.push_back("lng" + std::to_string(unit));
        keys.push_back("lng" + std::to_string(unit) + "s");
    }
    for (int split = 1; split <= 8; ++split)
        for (int form : {0, 1})
            keys.push_back("WkSplit" + std::to_string(split) + "s" + std::to_string(form));
    for (int dif = 0; dif <= 3; ++dif) keys.push_back("ExDif" + std::to_string(dif));
    for (int equip : {1, 2, 4, 6}) keys.push_back("ExEquip" + std::to_string(equip));
    for (int type = 0; type <= 6; ++type) keys.push_back("WgtTrainType" + std::to_string(type));
    for (const auto& key : keys) EXPECT_TRUE(en.contains(key)) << key;
}

// Every built-in exercise other than a cardio one has its instruction and tip texts.
TEST(ExerciseTexts, EveryNonCardioExerciseHasInstructionsAndTips) {
    kvtest::BundleDb db(kvtest::bundlePath("kv.db3"));
    auto ids = db.column("SELECT id FROM exercise WHERE id > 0 AND type <> 4");
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids) {
        for (const char* suffix : {"_i.txt", "_t.txt"}) {
            const auto path = kvtest::bundlePath("ex" + id + suffix);
            std::ifstream in(path);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_GT(text.size(), 10u) << path;
        }
    }
}

}  // namespace
