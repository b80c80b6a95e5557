/*
 * Translates positions counted in UTF-16 units into byte offsets of a UTF-8 string, to measure
 * text and replace parts of it. Both public functions build the offset table anew, so their cost
 * grows with the text.
 */
#include "Platform/ui/TextRange.h"

#include <vector>

namespace ui {
namespace {

size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return 4;
}

// Byte offset of every UTF-16 boundary: entry i is where unit i starts, or npos inside a pair.
std::vector<size_t> unitOffsets(const std::string& s) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i < s.size();) {
        size_t len = sequenceLength(static_cast<unsigned char>(s[i]));
        offsets.push_back(i);
        // Four bytes in UTF-8 are a surrogate pair in UTF-16: "a😀" gives 0, 1, npos, 5, a length
        // of 3.
        if (len == 4) offsets.push_back(std::string::npos);
        i += len;
    }
    offsets.push_back(s.size());
    return offsets;
}

}  // namespace

size_t utf16Length(const std::string& utf8) {
    // The last entry is the end of the text, not a unit.
    return unitOffsets(utf8).size() - 1;
}

std::optional<std::string> replaceUtf16Range(const std::string& utf8, TextRange range,
                                             const std::string& replacement) {
    auto offsets = unitOffsets(utf8);
    size_t end = range.location + range.length;
    // The end itself is a valid location, which allows appending. The last test catches a sum that
    // wrapped round.
    if (range.location >= offsets.size() || end >= offsets.size() || end < range.location) {
        return std::nullopt;
    }
    size_t from = offsets[range.location], to = offsets[end];
    if (from == std::string::npos || to == std::string::npos) return std::nullopt;
    return utf8.substr(0, from) + replacement + utf8.substr(to);
}

}  // namespace ui
