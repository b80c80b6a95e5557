/*
 * Checks the text helpers of KVUtils: quoting for SQL and CSV, word matching, counting of
 * occurrences and splitting. The cases centre on empty input and on characters that double as
 * delimiters, where a simple search or replace would go wrong.
 */
#include <gtest/gtest.h>

#include "Classes/entities/KVUtils.h"

namespace {

TEST(KVUtilsQuoting, SqlLiteralDoublesSingleQuotes) {
    EXPECT_EQ(KVUtils::strQuoteForSQL("it's"), "'it''s'");
    EXPECT_EQ(KVUtils::strQuoteForSQL(""), "''");
    // The quote in the text is doubled and so stays inside the literal; with the opening quote
    // that makes three in a row.
    EXPECT_EQ(KVUtils::strQuoteForSQL("'); DROP TABLE x;--"), "'''); DROP TABLE x;--'");
}

TEST(KVUtilsQuoting, CsvFieldDoublesQuotesAndJoinsLines) {
    // The flag turns line breaks into spaces; without it they stay inside the quoted field.
    EXPECT_EQ(KVUtils::strQuote("a\"b\nc", true), "\"a\"\"b c\"");
    EXPECT_EQ(KVUtils::strQuote("a\nb", false), "\"a\nb\"");
    EXPECT_EQ(KVUtils::strQuote("", false), "\"\"");
    EXPECT_EQ(KVUtils::strRemoveNL("a\nb\n"), "a b ");
}

}  // namespace

namespace {

TEST(KVUtilsWords, MatchesAnyWordIgnoringCase) {
    EXPECT_TRUE(KVUtils::strMatchesAnyWord("Bench Press", {"squat", "PRESS"}));
    EXPECT_TRUE(KVUtils::strMatchesAnyWord("ÜBUNG", {"übung"}));
    // An empty word matches nothing, although an empty string occurs in every text.
    EXPECT_FALSE(KVUtils::strMatchesAnyWord("Bench", {"", "row"}));
    EXPECT_FALSE(KVUtils::strMatchesAnyWord("Bench", {}));
}

TEST(KVUtilsWords, CountsNonOverlappingOccurrences) {
    struct Case {
        const char* search;
        const char* text;
        bool caseInsensitive;
        int count;
    };
    // The search goes on behind each match, so "aa" is found once in "aaa". The dot is a plain
    // character, not a pattern.
    const Case cases[] = {
        {"aa", "aaaa", false, 2}, {"aa", "aaa", false, 1}, {"", "abc", false, 0},
        {"A", "aAa", false, 1},   {"A", "aAa", true, 3},   {".", "1.5,2", false, 1},
        {"x", "", false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVUtils::countString(c.search, c.text, c.caseInsensitive), c.count)
            << c.search << " in " << c.text;
}

}  // namespace

TEST(KVUtilsSplit, KeepsEmptyPiecesBetweenAndAtTheEnds) {
    using Pieces = std::vector<std::string_view>;
    // Text with n separators gives n + 1 pieces, so empty text still gives one empty piece.
    const struct {
        const char* text;
        Pieces pieces;
    } cases[] = {{"", {""}}, {"a", {"a"}}, {"a,,b", {"a", "", "b"}}, {",a,", {"", "a", ""}}};
    for (const auto& c : cases) EXPECT_EQ(KVUtils::split(c.text, ','), c.pieces) << c.text;
}
