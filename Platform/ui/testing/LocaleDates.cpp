#include "Platform/ui/testing/LocaleDates.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/TimeZone.h"

namespace ui::testing {
namespace {

using Kind = LocaleDates::Token::Kind;

// The fields of the dates of words a screen shows: months with and without a day, year and
// weekday, in every width.
constexpr const char* kSkeletons[] = {
    "yMMMM", "yMMM",   "yyMMM",  "MMMd",    "MMMMd",     "yMMMd",      "yMMMMd", "yyMMMd",
    "MMMEd", "MMMMEd", "yMMMEd", "yMMMMEd", "MMMMEEEEd", "yMMMMEEEEd", "yMdE",   "yyMdE",
    "MdE",   "Ed",     "yMEd",   "yyMMMEd", "yMMMEEEEd", "MMMEEEEd"};

char32_t at(const std::string& text, size_t i, size_t* next) {
    UChar32 c = 0;
    int32_t j = static_cast<int32_t>(i);
    U8_NEXT(text.data(), j, static_cast<int32_t>(text.size()), c);
    *next = static_cast<size_t>(j);
    return static_cast<char32_t>(c);
}

// A letter of a word: Han and kana are written as marks between a date's figures ("年", "日").
bool wordLetter(char32_t c) {
    if (!u_isalpha(static_cast<UChar32>(c))) return false;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    return script != USCRIPT_HAN && script != USCRIPT_HIRAGANA && script != USCRIPT_KATAKANA;
}

bool oneIdeograph(const std::string& name) {
    size_t next = 0;
    const char32_t c = at(name, 0, &next);
    UErrorCode status = U_ZERO_ERROR;
    return next == name.size() &&
           uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN;
}

// A weekday of one ideograph ("金") is also a word's part ("1日", "1か月"): it names a weekday
// in brackets, "(金)", or before a comma, "金, ", only.
bool markedWeekday(const std::string& text, size_t begin, size_t end) {
    const auto before = [&](std::string_view mark) {
        return begin >= mark.size() && text.compare(begin - mark.size(), mark.size(), mark) == 0;
    };
    const auto after = [&](std::string_view mark) {
        return text.compare(end, mark.size(), mark) == 0;
    };
    return before("(") || before("\uFF08") || after(")") || after("\uFF09") || after(",") ||
           after("\u3001");
}

bool space(char32_t c) {
    return u_isUWhiteSpace(static_cast<UChar32>(c)) || c == U'\u00A0' || c == U'\u202F';
}

// What may stand between two fields of one date: a few spaces and marks, never a dash, a
// colon or a figure (which part two dates, or a date from what follows it).
bool joins(const std::string& between) {
    size_t count = 0;
    for (size_t i = 0; i < between.size();) {
        const char32_t c = at(between, i, &i);
        if (wordLetter(c) || u_isdigit(static_cast<UChar32>(c))) return false;
        if (std::u32string_view(U"-\u2013\u2014:|=+\u00D7%*&<>").find(c) !=
            std::u32string_view::npos)
            return false;
        if (++count > 3) return false;
    }
    return true;
}

// Spaces of every kind as one plain space, so that a line break or a narrow space reads as the
// space of the pattern.
std::string plainSpaces(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t from = i;
        const char32_t c = at(text, i, &i);
        out += space(c) ? std::string(" ") : text.substr(from, i - from);
    }
    return out;
}

std::string capitalized(const std::string& name) {
    size_t next = 0;
    const char32_t c = at(name, 0, &next);
    const UChar32 upper = u_toupper(static_cast<UChar32>(c));
    char buf[4];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(buf, n, 4, upper, error);
    return error ? name : std::string(buf, static_cast<size_t>(n)) + name.substr(next);
}

}  // namespace

LocaleDates::LocaleDates(const std::string& localeId) : locale_(localeId) {
    const auto zone = fnd::TimeZone::gmt();
    const fnd::Calendar calendar(localeId, zone);
    const auto date = [&](int year, int month, int day) {
        fnd::DateComponents c;
        c.year = year;
        c.month = month;
        c.day = day;
        c.hour = 12;
        return calendar.date(c);
    };
    std::set<std::pair<std::string, Kind>> names;
    for (const char* pattern : {"MMMM", "MMM", "LLLL", "LLL"}) {
        const auto format = fnd::DateFormatter::withPattern(pattern, localeId, zone);
        for (int m = 1; m <= 12; ++m) names.insert({format.format(date(2026, m, 1)), Kind::Month});
    }
    for (const char* pattern : {"EEEE", "EEE", "cccc", "ccc"}) {
        const auto format = fnd::DateFormatter::withPattern(pattern, localeId, zone);
        // 14 to 20 December 2026: Monday to Sunday.
        for (int d = 14; d <= 20; ++d)
            names.insert({format.format(date(2026, 12, d)), Kind::Weekday});
    }
    for (const auto& [name, kind] : std::set(names)) names.insert({capitalized(name), kind});
    names_.assign(names.begin(), names.end());
    std::stable_sort(names_.begin(), names_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });

    for (const char* skeleton : kSkeletons) {
        const std::string sample =
            fnd::DateFormatter::withTemplate(skeleton, localeId, zone).format(date(2026, 12, 18));
        for (const auto& run : runs(sample, true)) {
            shapes_.insert(run.shape);
            for (const Token& t : run.tokens)
                if (t.kind == Kind::Word) literals_.insert(sample.substr(t.begin, t.end - t.begin));
        }
    }
    example_ = fnd::DateFormatter::withTemplate("yMMMEd", localeId, zone).pattern();
}

std::vector<LocaleDates::Token> LocaleDates::tokens(const std::string& text) const {
    std::vector<Token> out;
    bool afterLetter = false;
    for (size_t i = 0; i < text.size();) {
        // A name stands alone: not the start or end of a longer word.
        const auto named = std::find_if(names_.begin(), names_.end(), [&](const auto& n) {
            if (afterLetter || text.compare(i, n.first.size(), n.first) != 0) return false;
            const size_t end = i + n.first.size();
            size_t next = 0;
            if (oneIdeograph(n.first)) return markedWeekday(text, i, end);
            return end >= text.size() || !wordLetter(at(text, end, &next));
        });
        if (named != names_.end()) {
            out.push_back({named->second, i, i + named->first.size()});
            i += named->first.size();
            afterLetter = false;
            continue;
        }
        size_t next = 0;
        const char32_t c = at(text, i, &next);
        if (c < 0x80 && std::isdigit(static_cast<int>(c))) {
            size_t end = i;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            Kind kind = end - i == 4 ? Kind::Year : end - i <= 2 ? Kind::Figure : Kind::Other;
            // A time ("9:05") is no field of a date.
            if (end + 1 < text.size() && text[end] == ':' &&
                std::isdigit(static_cast<unsigned char>(text[end + 1]))) {
                kind = Kind::Other;
                while (end < text.size() &&
                       (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == ':'))
                    ++end;
            }
            out.push_back({kind, i, end});
            i = end;
            afterLetter = false;
            continue;
        }
        if (wordLetter(c)) {
            size_t end = next;
            while (end < text.size()) {
                size_t after = 0;
                if (!wordLetter(at(text, end, &after))) break;
                end = after;
            }
            out.push_back({Kind::Word, i, end});
            i = end;
            afterLetter = true;
            continue;
        }
        i = next;
        afterLetter = false;
    }
    return out;
}

// The date's fields named, with what stands between them: "<E>, <M> <N>, <Y>".
std::string LocaleDates::shapeOf(const std::string& text, const std::vector<Token>& tokens) {
    std::string shape;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (k > 0)
            shape += plainSpaces(text.substr(tokens[k - 1].end, t.begin - tokens[k - 1].end));
        switch (t.kind) {
            case Kind::Year:
                shape += "<Y>";
                break;
            case Kind::Figure:
                shape += "<N>";
                break;
            case Kind::Month:
                shape += "<M>";
                break;
            case Kind::Weekday:
                shape += "<E>";
                break;
            default:
                shape += text.substr(t.begin, t.end - t.begin);
        }
    }
    return shape;
}

std::vector<LocaleDates::Run> LocaleDates::runs(const std::string& text, bool allWords) const {
    const auto joinable = [&](const Token& t) {
        if (t.kind == Kind::Word)
            return allWords || literals_.count(text.substr(t.begin, t.end - t.begin)) > 0;
        return t.kind != Kind::Other;
    };
    std::vector<Run> out;
    Run run;
    const auto close = [&] {
        // A quoted word of a pattern ("de") is part of a date only between its fields.
        while (!run.tokens.empty() && run.tokens.back().kind == Kind::Word) run.tokens.pop_back();
        while (!run.tokens.empty() && run.tokens.front().kind == Kind::Word)
            run.tokens.erase(run.tokens.begin());
        run.shape = shapeOf(text, run.tokens);
        int fields = 0;
        bool year = false, month = false, weekday = false;
        for (const Token& t : run.tokens) {
            fields += t.kind != Kind::Word;
            year = year || t.kind == Kind::Year;
            month = month || t.kind == Kind::Month;
            weekday = weekday || t.kind == Kind::Weekday;
        }
        // A weekday's short name is also a word ("Ср" for an average): without a month it names
        // a weekday beside a year or in a whole date only.
        if (fields >= 2 && (month || (weekday && (year || fields >= 3)))) out.push_back(run);
        run = {};
    };
    for (const Token& t : tokens(text)) {
        if (!joinable(t)) {
            close();
            continue;
        }
        if (!run.tokens.empty() &&
            !joins(text.substr(run.tokens.back().end, t.begin - run.tokens.back().end)))
            close();
        run.tokens.push_back(t);
    }
    close();
    return out;
}

std::string LocaleDates::misplaced(const std::string& text) const {
    std::string out;
    for (const Run& run : runs(text, false)) {
        const size_t begin = run.tokens.front().begin, end = run.tokens.back().end;
        const std::string shown = text.substr(begin, end - begin);
        if (!shapes_.count(run.shape))
            out += (out.empty() ? "\"" : "; \"") + shown + "\" is no date of " + locale_ +
                   " (it writes " + example_ + ")";
        // The spaces a date leaves at the end of its text (a year taken out of its pattern).
        bool trailing = end < text.size();
        for (size_t i = end; i < text.size() && trailing;) trailing = space(at(text, i, &i));
        if (trailing) out += (out.empty() ? "\"" : "; \"") + shown + "\" ends in a space";
    }
    return out;
}

}  // namespace ui::testing
