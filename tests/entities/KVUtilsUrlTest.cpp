/*
 * Checks how KVUtils escapes, builds and reads URLs, and how it and WsDic parse JSON replies.
 * Escaping and unescaping mirror each other on UTF-8 bytes, and the query functions apply them to
 * names and values separately. Input that can't be decoded comes back as nullopt or is left out of
 * the map.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsDic.h"

namespace {

TEST(KVUtilsUrl, EscapesAllButTheUnreservedSet) {
    const std::string unreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    // Escaping works byte by byte, each escaped byte taking three characters, so the two bytes of
    // "é" become two escapes.
    for (int c = 1; c < 256; ++c) {
        std::string one(1, static_cast<char>(c));
        std::string escaped = KVUtils::stringByAddingPercentEscapesForUrl(one);
        if (unreserved.find(static_cast<char>(c)) != std::string::npos)
            EXPECT_EQ(escaped, one);
        else
            EXPECT_EQ(escaped.size(), 3u) << c;
    }
    EXPECT_EQ(KVUtils::stringByAddingPercentEscapesForUrl("a b;/?:@&=+$,#%"),
              "a%20b%3B%2F%3F%3A%40%26%3D%2B%24%2C%23%25");
    EXPECT_EQ(KVUtils::stringByAddingPercentEscapesForUrl("é"), "%C3%A9");
}

TEST(KVUtilsUrl, APathKeepsItsSlashesAndEscapesItsPieces) {
    EXPECT_EQ(KVUtils::urlOfPath("/a b/c#1.png"), "/a%20b/c%231.png");
    EXPECT_EQ(KVUtils::urlOfPath("dir/"), "dir/");
    EXPECT_EQ(KVUtils::urlOfPath(""), "");
}

TEST(KVUtilsUrl, UnescapesOnlyValidUtf8) {
    EXPECT_EQ(KVUtils::strRemovePercentEscapes("a%20b%C3%A9"), "a bé");
    // 0xC3 opens a two-byte UTF-8 sequence; without its second byte the whole text is refused, not
    // just the escape.
    EXPECT_EQ(KVUtils::strRemovePercentEscapes("%C3"), std::nullopt);
    EXPECT_EQ(KVUtils::strRemovePercentEscapes("%zz"), std::nullopt);
    EXPECT_EQ(KVUtils::strRemovePercentEscapes("50%"), std::nullopt);
    EXPECT_EQ(KVUtils::strRemovePercentEscapes("%4"), std::nullopt);
}

TEST(KVUtilsUrl, BuildsQueriesInOrder) {
    EXPECT_EQ(KVUtils::urlWithString("https://x.org/a", {}), "https://x.org/a");
    EXPECT_EQ(KVUtils::urlWithString("https://x.org/a", {{"z", "1 2"}, {"a&b", "c=d"}}),
              "https://x.org/a?z=1%202&a%26b=c%3Dd");
}

TEST(KVUtilsUrl, ReadsQueryPairs) {
    using Map = std::map<std::string, std::string>;
    // A piece counts only with exactly one "=", so "b" and "c=2=3" are dropped.
    EXPECT_EQ(KVUtils::paramsFromUrlQuery("a=1&b&c=2=3"), (Map{{"a", "1"}}));
    // The undecodable second value also costs the earlier a=1.
    EXPECT_EQ(KVUtils::paramsFromUrlQuery("a=1&a=%C3"), Map{});
    // The query is cut at "&" before unescaping, so %26 ends up inside the value. Of two equal
    // names the later wins.
    EXPECT_EQ(KVUtils::paramsFromUrlQuery("k%20x=v%26w&a=1&a=2"),
              (Map{{"a", "2"}, {"k x", "v&w"}}));
    EXPECT_EQ(KVUtils::paramsFromUrlQuery(""), Map{});
    EXPECT_EQ(KVUtils::paramsFromUrlQuery("e="), (Map{{"e", ""}}));
}

TEST(KVUtilsJson, ReadsOnlyObjects) {
    auto dic = KVUtils::jsonResultDic(R"({"ok":1,"name":"x"})");
    ASSERT_TRUE(dic.has_value());
    EXPECT_EQ((*dic)["ok"], 1);
    // An array and a string are valid JSON, yet they are refused like the broken texts.
    for (const char* body : {"[1,2]", "\"s\"", "{\"a\":", "", "nul"})
        EXPECT_EQ(KVUtils::jsonResultDic(body), std::nullopt) << body;
    // A reply nested 100,000 levels deep is no answer, and no watch message either.
    const std::string deep =
        R"({"ok": 1, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The text is well-formed and its top level is an object, so its depth is the only ground for
    // refusing it.
    EXPECT_EQ(KVUtils::jsonResultDic(deep), std::nullopt);
    EXPECT_EQ(WsDic::parseObject(deep), std::nullopt);
}

}  // namespace
