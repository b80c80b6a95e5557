/*
 * Checks two answers about a text: which characters no font family can draw, and how the text is
 * cut into runs by family. Both are tables of a text and its expected result, compared whole, so
 * order and count matter too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Platform/graphics/FontCoverage.h"

namespace gfx {

// GoogleTest finds this by the argument's namespace, so it must stand in gfx for failures to print
// readable runs.
void PrintTo(const FontRun& run, std::ostream* out) {
    *out << "{" << run.begin << ", " << run.length << ", "
         << (run.family == FontFamily::Main ? "Main" : "Fallback") << "}";
}

}  // namespace gfx

namespace {

struct CoverageCase {
    const char* text;
    std::vector<std::string> missing;
};

TEST(FontCoverage, ListsEachCharacterTheFontDrawsAsABoxOnce) {
    const CoverageCase cases[] = {
        {"Bench press 62,5 kg × 10", {}},
        {"Übungen − Größe ♥ ◷ 90 ⊕ ∠ 30\n", {}},
        {"Упражнения", {}},
        {"⌚ 44 ⌚ 45", {"⌚"}},
        {"zoom 🔍", {"🔍"}},
        {"日本語のメモ、リマインダー", {}},
        {"日本語 ⌚", {"⌚"}},
    };
    for (const auto& c : cases) EXPECT_EQ(gfx::charactersWithoutGlyph(c.text), c.missing) << c.text;
}

// Runs begin and end at bytes, not characters: "Größe × 10" has 10 characters but 13 bytes, as ö,
// ß and × take two each.
struct RunsCase {
    std::string text;
    std::vector<gfx::FontRun> runs;
};

TEST(FontCoverage, CutsATextIntoRunsOfTheFamilyThatHasTheirGlyphs) {
    using enum gfx::FontFamily;
    const RunsCase cases[] = {
        {"", {}},
        {"Bench press 62,5 kg", {{0, 19, Main}}},
        {"Größe × 10", {{0, 13, Main}}},
        // Three characters of three bytes each, then " 60 kg".
        {"ベンチ 60 kg", {{0, 9, Fallback}, {9, 6, Main}}},
        {"kg 回\n", {{0, 3, Main}, {3, 3, Fallback}, {6, 1, Main}}},
        // No family has the watch: the main one draws its box.
        {"⌚ 44", {{0, 6, Main}}},
    };
    for (const auto& c : cases) EXPECT_EQ(gfx::fontRuns(c.text), c.runs) << c.text;
}

}  // namespace
