/*
 * Splits, quotes, searches and counts text, and words a number of days. The searches that ignore
 * case pass both sides through folded, so they compare UTF-16 text in one common form, while the
 * other methods work on bytes.
 */
#include "Classes/entities/KVUtils.h"

#include <unicode/unistr.h>

#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"

std::vector<std::string_view> KVUtils::split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator is added outside the loop, so there is at least one piece,
    // and "a," ends with an empty one.
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string KVUtils::strQuoteForSQL(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        // A quote inside the text is written twice, so "It's" becomes 'It''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string KVUtils::strQuote(std::string_view text, bool remNL) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        // Only the line feed is replaced; a carriage return stays.
        out += (remNL && c == '\n') ? ' ' : c;
    }
    out += '"';
    return out;
}

std::string KVUtils::strRemoveNL(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}

namespace {

// Full case folding goes further than lower-casing: "Straße" and "STRASSE" both become "strasse".
icu::UnicodeString folded(std::string_view s) {
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), s.size()));
    u.foldCase();
    return u;
}

}  // namespace

bool KVUtils::strMatchesAnyWord(std::string_view text, const std::vector<std::string>& words) {
    const auto t = folded(text);
    // A word also matches inside a longer one: "art" is found in "Party".
    for (const auto& w : words)
        if (!w.empty() && t.indexOf(folded(w)) >= 0) return true;
    return false;
}

int KVUtils::countString(std::string_view search, std::string_view text, bool caseInsensitive) {
    if (search.empty()) return 0;
    int count = 0;
    if (caseInsensitive) {
        const auto s = folded(search), t = folded(text);
        // Continuing after the whole match prevents overlaps: "aa" occurs twice in "aaaa". The
        // step uses the folded length, which can differ from the original.
        for (int32_t at = t.indexOf(s); at >= 0; at = t.indexOf(s, at + s.length())) ++count;
    } else {
        for (size_t at = text.find(search); at != std::string_view::npos;
             at = text.find(search, at + search.size()))
            ++count;
    }
    return count;
}

std::string KVUtils::strNDays(std::int32_t n) {
    static const char* const kKeys[] = {"Day1", "Days2", "Days3", "Days4"};
    // 3 picks "Days3" at index 2; zero, negative numbers and 5 upwards take "NDays".
    const char* key = n >= 1 && n <= 4 ? kKeys[n - 1] : "NDays";
    return formatText(fnd::Bundle::main().localizedString(key), {std::to_string(n)});
}
