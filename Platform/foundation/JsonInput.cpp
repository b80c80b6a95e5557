/*
 * Screens JSON text for nesting depth in one pass without recursion, and only then lets the parser
 * build a value; both refusals come back as a discarded value.
 */
#include "Platform/foundation/JsonInput.h"

namespace fnd {

nlohmann::json JsonInput::parse(std::string_view text) {
    if (!nestsWithin(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

bool JsonInput::nestsWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not push the depth below zero, or later nesting would
            // gain extra levels.
            --depth;
        }
    }
    return true;
}

}  // namespace fnd
