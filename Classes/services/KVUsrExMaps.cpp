/*
 * Writes a string map as one text and reads it back. Nothing is escaped, so neither separator may
 * occur in a key or a value.
 */
#include "Classes/services/KVUsrExMaps.h"

#include <vector>

namespace {

constexpr const char* kExMapEntry = "\u25C6";
constexpr const char* kExMapPair = "\u25C7";

// Gives at least one piece: an empty text yields a single empty one.
std::vector<std::string> splitExMap(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace

std::string KVUsrExMaps::encodeUsrExMaps(const std::map<std::string, std::string>& map) {
    std::string text;
    for (const auto& [key, value] : map) {
        // The pair sign makes even an empty entry non-empty, so this test holds for the first
        // entry only.
        if (!text.empty()) text += kExMapEntry;
        text += key + kExMapPair + value;
    }
    return text;
}

std::map<std::string, std::string> KVUsrExMaps::decodeUsrExMaps(const std::string& text) {
    std::map<std::string, std::string> map;
    for (const auto& piece : splitExMap(text, kExMapEntry)) {
        const auto parts = splitExMap(piece, kExMapPair);
        // An empty text ends here as one part, leaving the map empty.
        if (parts.size() == 2) map[parts[0]] = parts[1];
    }
    return map;
}
