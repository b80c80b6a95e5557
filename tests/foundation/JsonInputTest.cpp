/*
 * Checks that JsonInput::parse accepts brackets nested up to kMaxDepth and discards anything
 * deeper, as well as text that is cut short or not JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/foundation/JsonInput.h"

namespace {

// Opening and closing brackets balance, so depth is the sole ground for refusing the text:
// nested(2) gives "[[]]".
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonInput, ValuesNestedDeeperThanTheBoundAreRefusedBeforeTheyAreBuilt) {
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {nested(fnd::JsonInput::kMaxDepth), true},
        {nested(fnd::JsonInput::kMaxDepth + 1), false},
        {nested(100000), false},
        {R"({"a": {"b": [1, {"c": 2}]}})", true},
        // Brackets inside texts, escaped quotes among them, are no nesting.
        {R"({"t": ")" + std::string(1000, '[') + R"(\"{{{"})", true},
        {"not json", false},
        {"[1, 2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!fnd::JsonInput::parse(c.text).is_discarded(), c.taken) << c.text.substr(0, 70);
}

}  // namespace
