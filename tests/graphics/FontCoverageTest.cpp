#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/graphics/FontCoverage.h"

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
        {"日本語", {"日", "本", "語"}},
    };
    for (const auto& c : cases) EXPECT_EQ(gfx::charactersWithoutGlyph(c.text), c.missing) << c.text;
}

}  // namespace
