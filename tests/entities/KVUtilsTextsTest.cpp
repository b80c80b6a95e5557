#include <gtest/gtest.h>

#include "Classes/entities/KVUtils.h"

namespace {

TEST(KVUtilsQuoting, SqlLiteralDoublesSingleQuotes) {
    EXPECT_EQ(KVUtils::strQuoteForSQL("it's"), "'it''s'");
    EXPECT_EQ(KVUtils::strQuoteForSQL(""), "''");
    EXPECT_EQ(KVUtils::strQuoteForSQL("'); DROP TABLE x;--"), "'''); DROP TABLE x;--'");
}

TEST(KVUtilsQuoting, CsvFieldDoublesQuotesAndJoinsLines) {
    EXPECT_EQ(KVUtils::strQuote("a\"b\nc", true), "\"a\"\"b c\"");
    EXPECT_EQ(KVUtils::strQuote("a\nb", false), "\"a\nb\"");
    EXPECT_EQ(KVUtils::strQuote("", false), "\"\"");
    EXPECT_EQ(KVUtils::strRemoveNL("a\nb\n"), "a b ");
}

}  // namespace
