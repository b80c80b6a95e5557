#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/services/KVUsrExMaps.h"

namespace {

TEST(UsrExMaps, TextFormRoundTrips) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        std::string text;
        Map map;
    };
    const std::vector<Case> cases = {
        {"Bench\u25C7"
         "12\u25C6Squat no pair\u25C6Row\u25C7"
         "7",
         {{"Bench", "12"}, {"Row", "7"}}},
        {"Row\u25C7"
         "7\u25C6Row\u25C7"
         "9",
         {{"Row", "9"}}},
        {"", {}},
        {"a\u25C7"
         "b\u25C7"
         "c",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KVUsrExMaps::decodeUsrExMaps(c.text), c.map);
    }
    // Pairs are written in key order with no separator at the end.
    EXPECT_EQ(KVUsrExMaps::encodeUsrExMaps({}), "");
    EXPECT_EQ(KVUsrExMaps::encodeUsrExMaps({{"Bench", "12"}, {"Row", "7"}}),
              "Bench\u25C7"
              "12\u25C6Row\u25C7"
              "7");
}

}  // namespace
