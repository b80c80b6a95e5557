#include "Platform/graphics/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace gfx {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

bool startsCodePoint(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The byte offset after the first `count` code points (the end when the text has fewer).
size_t prefixEnd(std::string_view s, size_t count) {
    size_t i = 0;
    for (; i < s.size(); ++i)
        if (startsCodePoint(s[i]) && count-- == 0) break;
    return i;
}

// The byte offset where the last `count` code points start (0 when the text has fewer).
size_t suffixStart(std::string_view s, size_t count) {
    size_t i = s.size();
    while (count > 0 && i > 0) {
        --i;
        if (startsCodePoint(s[i])) --count;
    }
    return i;
}

size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (const char c : s) n += startsCodePoint(c) ? 1 : 0;
    return n;
}

// Whether the text is wider than `maxWidth`. A received name may be megabytes long: prefixes
// twice as long each time are measured until one is too wide or the whole text is, so the cost
// follows what a line can show rather than the text's length.
bool widerThan(std::string_view s, const Font& font, double maxWidth, const TextMeasurer& m) {
    for (size_t count = 64;; count *= 2) {
        const size_t end = prefixEnd(s, count);
        if (m.width(std::string(s.substr(0, end)), font) > maxWidth) return true;
        if (end == s.size()) return false;
    }
}

std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

// The longest prefix (in whole code points) that fits, at least one code point.
size_t fittingPrefix(std::string_view s, const Font& font, double maxWidth, const TextMeasurer& m) {
    size_t best = prefixEnd(s, 1);
    for (size_t end = best; end < s.size();) {
        end = end + prefixEnd(s.substr(end), 1);
        if (m.width(std::string(s.substr(0, end)), font) > maxWidth) break;
        best = end;
    }
    return best;
}

// Whether the text at `at` starts with a Japanese closing mark, which never starts a line.
bool closingMarkAt(std::string_view s, size_t at) {
    for (const char* mark : {"。", "、", "」", "』", "）", "！", "？"})
        if (s.substr(at).starts_with(mark)) return true;
    return false;
}

// Whether a line may end at `at` between two characters of which one is Japanese.
bool japaneseBreakAt(std::string_view s, size_t at) {
    if (at == 0 || at >= s.size()) return false;
    if (japaneseCharacterAt(s, at) != 0) return true;
    size_t previous = at - 1;
    while (previous > 0 && !startsCodePoint(s[previous])) --previous;
    return japaneseCharacterAt(s, previous) != 0;
}

// Wraps one paragraph; returns its lines (at least one). With `maxLines` > 0 the wrapping stops
// there and the last line carries the rest unwrapped.
std::vector<std::string> wrapParagraph(const std::string& para, const Font& font, double maxWidth,
                                       bool byWords, int maxLines, const TextMeasurer& m) {
    std::vector<std::string> lines;
    std::string_view rest = para;
    while (!rest.empty() && (maxLines <= 0 || static_cast<int>(lines.size()) + 1 < maxLines) &&
           widerThan(rest, font, maxWidth, m)) {
        size_t cut = fittingPrefix(rest, font, maxWidth, m);
        // Beside a Japanese character the line ends where it is full.
        if (byWords && !japaneseBreakAt(rest, cut)) {
            // The last space that fits, or the end of a hyphen's part ("Trizeps-|Hautfalte").
            size_t space = rest.rfind(' ', cut);
            if (space == 0) space = std::string::npos;
            const size_t hyphen = cut > 1 ? rest.rfind('-', cut - 1) : std::string::npos;
            if (hyphen != std::string::npos && hyphen > 0 &&
                (space == std::string::npos || hyphen + 1 > space))
                cut = hyphen + 1;
            else if (space != std::string::npos && space <= cut)
                cut = space;
        }
        if (cut < rest.size() && closingMarkAt(rest, cut)) {
            // The character before the mark goes to the next line with it.
            size_t previous = cut - 1;
            while (previous > 0 && !startsCodePoint(rest[previous])) --previous;
            if (previous > 0) cut = previous;
        }
        std::string_view line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        lines.emplace_back(line);
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest.remove_prefix(next);
    }
    if (!rest.empty() || lines.empty()) lines.emplace_back(rest);
    return lines;
}

}  // namespace

std::string truncateLine(const std::string& text, const Font& font, double maxWidth,
                         LineBreakMode mode, const TextMeasurer& m) {
    if (mode == LineBreakMode::Clip || !widerThan(text, font, maxWidth, m)) return text;
    const std::string_view view = text;
    const size_t count = codePoints(view);
    // The text shortened to `keep` code points with its ellipsis.
    auto shortened = [&](size_t keep) {
        if (mode == LineBreakMode::TruncateHead)
            return kEllipsis + std::string(view.substr(suffixStart(view, keep)));
        if (mode == LineBreakMode::TruncateMiddle) {
            const size_t head = (keep + 1) / 2;
            return std::string(view.substr(0, prefixEnd(view, head))) + kEllipsis +
                   std::string(view.substr(suffixStart(view, keep - head)));
        }
        std::string_view kept = view.substr(0, prefixEnd(view, keep));
        while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
        return std::string(kept) + kEllipsis;
    };
    auto fits = [&](size_t keep) { return m.width(shortened(keep), font) <= maxWidth; };
    // The most code points that fit: found by doubling, then halving the gap, so that only
    // texts about as long as the line are measured.
    size_t good = 0, bad = count;
    for (size_t keep = 1; keep < bad; keep *= 2) {
        if (!fits(keep)) {
            bad = keep;
            break;
        }
        good = keep;
    }
    while (bad - good > 1) {
        const size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return shortened(good);
}

size_t japaneseCharacterAt(std::string_view s, size_t at) {
    const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (at + 2 >= s.size() || b(at) < 0xE0 || b(at) >= 0xF0) return 0;
    const char32_t c = ((b(at) & 0x0F) << 12) | ((b(at + 1) & 0x3F) << 6) | (b(at + 2) & 0x3F);
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF) ? 3 : 0;
}

std::vector<std::string> layoutLines(const std::string& text, const Font& font, double maxWidth,
                                     int maxLines, LineBreakMode mode, const TextMeasurer& m) {
    // Without a limit, as many lines as the tallest text a view shows: the work follows what can
    // be shown, not the text's length.
    if (maxLines <= 0)
        maxLines = std::max(1, static_cast<int>(kTallestText / std::max(1.0, m.lineHeight(font))));
    std::vector<std::string> lines;
    bool wraps = maxLines != 1 && maxWidth > 0;
    bool byWords = mode != LineBreakMode::CharWrap;
    for (const auto& para : splitParagraphs(text)) {
        if (wraps) {
            if (maxLines > 0 && static_cast<int>(lines.size()) >= maxLines) {
                // Past the last line: carried by it, unwrapped.
                lines.push_back(para);
                continue;
            }
            const int left = maxLines > 0 ? maxLines - static_cast<int>(lines.size()) : 0;
            for (auto& l : wrapParagraph(para, font, maxWidth, byWords, left, m))
                lines.push_back(std::move(l));
        } else {
            lines.push_back(para);
        }
    }
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
        std::string last = lines[maxLines - 1];
        for (size_t i = maxLines; i < lines.size(); ++i) last += " " + lines[i];
        lines.resize(maxLines);
        lines.back() = last;
    }
    if (maxWidth > 0) {
        LineBreakMode lastMode =
            (mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharWrap)
                ? LineBreakMode::TruncateTail
                : mode;
        for (size_t i = 0; i < lines.size(); ++i) {
            bool isLast = i + 1 == lines.size();
            // Only a line that carries more than fits is shortened.
            if (isLast || !wraps) lines[i] = truncateLine(lines[i], font, maxWidth, lastMode, m);
        }
    }
    return lines;
}

}  // namespace gfx
