#pragma once

#include <string>
#include <vector>

namespace kvtest {

// Texts a person or a peer may hand in that a statement built from text would misread: quotes,
// a statement of its own after a semicolon, a comment, a NUL byte and a text far longer than a
// screen shows.
inline std::vector<std::string> hostileTexts() {
    using namespace std::string_literals;
    return {"O'Brien's \"heavy\" day",
            "x'); DROP TABLE exlog; --",
            "semi;colons; everywhere;",
            "-- not a comment",
            "before\0after"s,
            "\0"s,
            std::string(200000, 'w') + "'"};
}

}  // namespace kvtest
