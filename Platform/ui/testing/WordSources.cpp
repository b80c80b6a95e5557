#include "Platform/ui/testing/WordSources.h"

#include <cctype>
#include <cstdint>

#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/TimeZone.h"

namespace ui::testing {
namespace {

// The character starting at `at` and its length in bytes.
char32_t decode(const std::string& s, size_t at, size_t* length) {
    const auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = b(at);
    if (c < 0x80) return *length = 1, c;
    if ((c & 0xE0) == 0xC0) return *length = 2, ((c & 0x1F) << 6) | (b(at + 1) & 0x3F);
    if ((c & 0xF0) == 0xE0)
        return *length = 3, ((c & 0x0F) << 12) | ((b(at + 1) & 0x3F) << 6) | (b(at + 2) & 0x3F);
    *length = 4;
    return ((c & 0x07) << 18) | ((b(at + 1) & 0x3F) << 12) | ((b(at + 2) & 0x3F) << 6) |
           (b(at + 3) & 0x3F);
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Kana, ideographs and the long vowel mark.
bool cjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// Letters of the Latin and Cyrillic scripts (and Greek), lower-cased.
bool letter(char32_t c, char32_t* folded) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F))
        return *folded = c + 0x20, true;
    if (c >= 0x400 && c <= 0x40F) return *folded = c + 0x50, true;
    if ((c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) ||
        (c >= 0x100 && c <= 0x24F) || (c >= 0x3B1 && c <= 0x3C9) || (c >= 0x430 && c <= 0x45F)) {
        // Latin Extended-A pairs its capitals and small letters.
        *folded = c >= 0x100 && c <= 0x17F && c % 2 == 0 && c != 0x138 ? c + 1 : c;
        return true;
    }
    return false;
}

// Calls `word` with each folded word of letters and `run` with each run of kana and ideographs.
template <typename Word, typename Run>
void split(const std::string& text, Word word, Run run) {
    std::string w, r;
    size_t at = 0;
    for (;;) {
        size_t length = 1;
        const char32_t c = at < text.size() ? decode(text, at, &length) : 0;
        char32_t folded = 0;
        if (c && letter(c, &folded)) {
            encode(folded, w);
        } else if (!w.empty()) {
            word(w);
            w.clear();
        }
        if (c && cjk(c)) {
            encode(c, r);
        } else if (!r.empty()) {
            run(r);
            r.clear();
        }
        if (!c) break;
        at += length;
    }
}

}  // namespace

void WordSources::add(const std::vector<std::string>& texts) {
    for (const auto& text : texts)
        split(
            text, [&](const std::string& w) { words_.insert(w); },
            [&](const std::string& r) { cjk_ += r + "|"; });
}

void WordSources::addCalendarNames(const std::string& localeId) {
    std::vector<std::string> names;
    const auto zone = fnd::TimeZone::gmt();
    for (const char* pattern : {"MMMM", "MMM", "LLLL", "LLL", "EEEE", "EEE", "ccc", "a", "G"}) {
        const auto format = fnd::DateFormatter::withPattern(pattern, localeId, zone);
        // Twelve months from 15 January 2001, and a week of their days.
        for (int i = 0; i < 12; ++i) names.push_back(format.format(1209600 + i * 2629746.0));
        for (int i = 0; i < 7; ++i) names.push_back(format.format(1209600 + i * 86400.0));
    }
    add(names);
}

bool WordSources::knownRun(const std::string& run) const {
    if (cjk_.find(run) != std::string::npos) return true;
    // Made of known pieces: reach each end from the start through pieces found in the sources
    // (each of these characters takes three bytes).
    std::vector<bool> reached(run.size() + 1, false);
    reached[0] = true;
    for (size_t from = 0; from < run.size(); from += 3) {
        if (!reached[from]) continue;
        for (size_t to = run.size(); to > from; to -= 3) {
            if (reached[to]) continue;
            if (cjk_.find(run.substr(from, to - from)) != std::string::npos) reached[to] = true;
        }
    }
    return reached[run.size()];
}

namespace {

// The text without what is not read as words: addresses, paths and file names, names of
// settings ("vendorServerUrl"), and a word shortened by an ellipsis (the cut rule tells of it).
std::string readable(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(at, end - at);
        at = end + 1;
        bool code = token.find_first_of("/_@\\") != std::string::npos ||
                    token.ends_with("\xE2\x80\xA6") || token.ends_with("...");
        for (size_t i = 1; i + 1 < token.size() && !code; ++i) {
            const auto c = static_cast<unsigned char>(token[i]);
            const auto before = static_cast<unsigned char>(token[i - 1]);
            const auto after = static_cast<unsigned char>(token[i + 1]);
            code = (std::islower(before) && std::isupper(c)) ||
                   (c == '.' && std::isalpha(before) && std::isalpha(after));
        }
        if (!code) out += token + " ";
    }
    return out;
}

}  // namespace

std::string WordSources::unlisted(const std::string& text) const {
    std::string out;
    split(
        readable(text),
        [&](const std::string& w) {
            // One letter is a mark or a unit's symbol, not a word.
            size_t length = 0;
            decode(w, 0, &length);
            if (length >= w.size() || words_.count(w)) return;
            out += (out.empty() ? "" : " ") + w;
        },
        [&](const std::string& r) {
            if (!knownRun(r)) out += (out.empty() ? "" : " ") + r;
        });
    return out;
}

}  // namespace ui::testing
