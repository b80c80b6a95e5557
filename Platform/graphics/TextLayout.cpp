#include "Platform/graphics/TextLayout.h"

namespace gfx {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

// Byte offsets where each code point starts, plus the end.
std::vector<size_t> codePointStarts(const std::string& s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(s.size());
    return starts;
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
size_t fittingPrefix(const std::string& s, const Font& font, double maxWidth,
                     const TextMeasurer& m) {
    auto starts = codePointStarts(s);
    size_t best = starts.size() > 1 ? starts[1] : s.size();
    for (size_t i = 2; i < starts.size(); ++i) {
        if (m.width(s.substr(0, starts[i]), font) > maxWidth) break;
        best = starts[i];
    }
    return best;
}

// Whether the text at `at` starts with a Japanese closing mark, which never starts a line.
bool closingMarkAt(const std::string& s, size_t at) {
    for (const char* mark : {"。", "、", "」", "』", "）", "！", "？"})
        if (s.compare(at, 3, mark) == 0) return true;
    return false;
}

// Wraps one paragraph; returns its lines (at least one).
std::vector<std::string> wrapParagraph(const std::string& para, const Font& font, double maxWidth,
                                       bool byWords, const TextMeasurer& m) {
    std::vector<std::string> lines;
    std::string rest = para;
    while (!rest.empty() && m.width(rest, font) > maxWidth) {
        size_t cut = fittingPrefix(rest, font, maxWidth, m);
        if (byWords) {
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
            while (previous > 0 && (static_cast<unsigned char>(rest[previous]) & 0xC0) == 0x80)
                --previous;
            if (previous > 0) cut = previous;
        }
        std::string line = rest.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        size_t next = cut;
        while (next < rest.size() && rest[next] == ' ') ++next;
        rest = rest.substr(next);
    }
    if (!rest.empty() || lines.empty()) lines.push_back(rest);
    return lines;
}

}  // namespace

std::string truncateLine(const std::string& text, const Font& font, double maxWidth,
                         LineBreakMode mode, const TextMeasurer& m) {
    if (m.width(text, font) <= maxWidth || mode == LineBreakMode::Clip) return text;
    auto starts = codePointStarts(text);
    size_t count = starts.size() - 1;
    // Drop code points one by one until the shortened text with its ellipsis fits.
    for (size_t keep = count; keep-- > 0;) {
        std::string candidate;
        if (mode == LineBreakMode::TruncateHead) {
            candidate = kEllipsis + text.substr(starts[count - keep]);
        } else if (mode == LineBreakMode::TruncateMiddle) {
            size_t head = (keep + 1) / 2;
            size_t tail = keep - head;
            candidate =
                text.substr(0, starts[head]) + kEllipsis + text.substr(starts[count - tail]);
        } else {
            candidate = text.substr(0, starts[keep]);
            while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
            candidate += kEllipsis;
        }
        if (m.width(candidate, font) <= maxWidth) return candidate;
    }
    return kEllipsis;
}

std::vector<std::string> layoutLines(const std::string& text, const Font& font, double maxWidth,
                                     int maxLines, LineBreakMode mode, const TextMeasurer& m) {
    std::vector<std::string> lines;
    bool wraps = maxLines != 1 && maxWidth > 0;
    bool byWords = mode != LineBreakMode::CharWrap;
    for (const auto& para : splitParagraphs(text)) {
        if (wraps) {
            for (auto& l : wrapParagraph(para, font, maxWidth, byWords, m)) lines.push_back(l);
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
