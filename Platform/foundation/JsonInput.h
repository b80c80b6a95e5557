#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace fnd {

// JSON that came from outside the program (device files, the watch, the display, services'
// replies). A value nested deeper than any the program exchanges is refused before it is built:
// copying or comparing one thousands of levels deep recurses once a level and ends the process.
class JsonInput {
  public:
    static constexpr int kMaxDepth = 64;

    // The value, or a discarded one (`is_discarded()`) when the text is no JSON or nests deeper
    // than kMaxDepth.
    static nlohmann::json parse(std::string_view text);
    // Whether no array or object in the text lies deeper than `maxDepth`; brackets inside texts
    // do not count. Says nothing of whether the text is JSON.
    static bool nestsWithin(std::string_view text, int maxDepth = kMaxDepth);
};

}  // namespace fnd
