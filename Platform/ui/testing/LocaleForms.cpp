/*
 * Finds the numbers, times and dates in a text that a locale does not write that way, and returns
 * the faults joined in one string, empty when there are none. Construction turns the locale's date
 * patterns into shapes of fields and separators and keeps its decimal and grouping marks, and the
 * checks only read these. A check looks first for figures wrong in every locale, then judges each
 * run of digits as a lone number, a time, a date or a decimal figure, in that order. The whole
 * text goes last to LocaleDates, which judges dates written with words.
 */
#include "Platform/ui/testing/LocaleForms.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/NumberFormatter.h"
#include "Platform/foundation/TimeZone.h"

namespace ui::testing {
namespace {

// A run of digits joined by single separators ("12:00.0", "5/4", "1.234,5").
struct Token {
    std::vector<std::string> fields;
    // separators[k] stands between fields[k] and fields[k + 1], so there is one fewer of them than
    // of fields: "1.234,5" gives the fields 1, 234 and 5 with ".,".
    std::string separators;
    std::string text;
    // Three figures after a number and a space: a group of thousands ("1 042" in French).
    bool group = false;
};

// Whether the text before `at` ends in a figure and a space (plain, no-break or narrow).
bool afterFigureAndSpace(const std::string& text, size_t at) {
    for (const std::string space : {" ", "\xC2\xA0", "\xE2\x80\xAF"}) {
        // The length test comes first because the figure is read at `at - space.size() - 1`, which
        // would wrap below zero near the start of the text.
        if (at < space.size() + 1 || text.compare(at - space.size(), space.size(), space) != 0)
            continue;
        if (std::isdigit(static_cast<unsigned char>(text[at - space.size() - 1]))) return true;
    }
    return false;
}

// Cuts out the digit runs in order of appearance. A glued run is still read to its end before it
// is dropped, so its tail is not taken for a number of its own.
std::vector<Token> tokens(const std::string& text) {
    std::vector<Token> out;
    size_t i = 0;
    const auto digit = [&](size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    while (i < text.size()) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        // A number glued to letters ("A1", "x2") is a name or a count, not a date or figure.
        const bool glued = i > 0 && (std::isalpha(static_cast<unsigned char>(text[i - 1])) ||
                                     text[i - 1] == '-' || text[i - 1] == '+');
        Token t;
        const size_t start = i;
        t.fields.emplace_back();
        for (;;) {
            while (digit(i)) t.fields.back() += text[i++];
            const char c = i < text.size() ? text[i] : 0;
            // A mark joins only when a figure follows it at once, so the full stop in "Day 5."
            // stays outside the token and no field is ever empty.
            if ((c == '.' || c == ',' || c == '/' || c == ':') && digit(i + 1)) {
                t.separators += c;
                t.fields.emplace_back();
                ++i;
                continue;
            }
            break;
        }
        t.text = text.substr(start, i - start);
        t.group =
            t.fields.size() == 1 && t.fields[0].size() == 3 && afterFigureAndSpace(text, start);
        const bool gluedAfter =
            i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
        if (!glued && !gluedAfter) out.push_back(std::move(t));
    }
    return out;
}

// Bytes from 0x80 up count as letters, which keeps a UTF-8 word whole: an "inf" beside an accented
// letter is then part of a longer word and not reported.
bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// Figures no locale writes, which a number that is none (NaN), an infinite one or one past
// any measure shows when it is written as it is held: "nan", "inf", "1.8e+308",
// "9223372036854775807".
std::string unwritable(const std::string& text) {
    std::string out;
    const auto fault = [&](const std::string& what, const std::string& why) {
        out += (out.empty() ? "\"" : "; \"") + what + "\" " + why;
    };
    for (size_t i = 0; i < text.size();) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && isLetter(text[end])) ++end;
        // Lower-cased for the comparison only; the fault quotes the text as it was drawn.
        std::string word = text.substr(i, end - i);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "nan" || word == "inf" || word == "infinity")
            fault(text.substr(i, end - i), "is a number that no figure shows");
        // A figure right before the word and one after its 'e': an exponent.
        const bool figureBefore = i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]));
        size_t after = end;
        if (word == "e" && after < text.size() && (text[after] == '+' || text[after] == '-'))
            ++after;
        if (figureBefore && word == "e" && after < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[after]))) {
            // For "1.8e+308" the word is the "e": `from` walks back over "1.8" and `after` goes on
            // over "308", so that the whole figure is quoted.
            size_t from = i;
            while (from > 0 && (std::isdigit(static_cast<unsigned char>(text[from - 1])) ||
                                text[from - 1] == '.' || text[from - 1] == ','))
                --from;
            while (after < text.size() && std::isdigit(static_cast<unsigned char>(text[after])))
                ++after;
            fault(text.substr(from, after - from), "is a figure in exponent form");
        }
        i = end;
    }
    // Figures of any sign, their groups and fraction taken whole: past 10^16, or with more
    // significant figures than a double holds exactly (15), a figure is no measure's.
    const auto digit = [&](size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    for (size_t i = 0; i < text.size();) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        const size_t start = i;
        std::string figures;
        size_t lastSeparator = std::string::npos;
        // At the end of the text, text[i] is the string's terminating null, which is neither a
        // digit nor a mark, so the loop stops there.
        while (digit(i) || ((text[i] == '.' || text[i] == ',') && digit(i + 1))) {
            if (digit(i)) {
                figures += text[i++];
            } else {
                lastSeparator = figures.size();
                ++i;
            }
        }
        // A fraction of zeros ("1000976562500000.0") adds no figure.
        if (lastSeparator != std::string::npos &&
            figures.find_first_not_of('0', lastSeparator) == std::string::npos)
            figures.resize(lastSeparator);
        // Zeros at both ends are not significant: 1000976562500000 has sixteen figures, eleven of
        // them significant, and passes both limits, while 9223372036854775807 has nineteen and
        // fails.
        const size_t first = figures.find_first_not_of('0');
        const size_t last = figures.find_last_not_of('0');
        const size_t significant = first == std::string::npos ? 0 : last - first + 1;
        if (figures.size() > 16 || significant > 15)
            fault(text.substr(start, i - start), "has more figures than any measure holds");
    }
    return out;
}

}  // namespace

LocaleForms::LocaleForms(const std::string& localeId) : locale_(localeId), dates_(localeId) {
    const auto zone = fnd::TimeZone::gmt();
    std::vector<std::string> patterns{
        fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                       fnd::DateFormatter::Style::None, localeId, zone)
            .pattern()};
    for (const char* skeleton : {"Md", "MMdd", "yMd", "yyMd", "yM", "yyM", "yMM"})
        patterns.push_back(fnd::DateFormatter::withTemplate(skeleton, localeId, zone).pattern());
    // Reads "M/d/yy" as the fields "Mdy", the separators "//" and the digits 0, 0, 2, where 0
    // stands for one or two figures. Only the first byte after a field is kept as its separator,
    // so "d. M. y" gives "..".
    for (const auto& pattern : patterns) {
        Shape shape;
        for (size_t i = 0; i < pattern.size();) {
            const char c = pattern[i];
            if (c == 'd' || c == 'M' || c == 'y') {
                size_t n = 0;
                while (i + n < pattern.size() && pattern[i + n] == c) ++n;
                shape.fields += c;
                shape.digits.push_back(c == 'y' ? (n == 2 ? 2 : 4) : (n == 2 ? 2 : 0));
                i += n;
            } else {
                // A separator between two fields; one after the last is not a field's.
                if (!shape.fields.empty() && shape.separators.size() < shape.fields.size() &&
                    i + 1 < pattern.size())
                    shape.separators += c;
                ++i;
            }
        }
        // A shape needs exactly one separator between neighbouring fields, since isDate compares
        // them with a token's one for one; other patterns are left out.
        if (shape.fields.size() >= 2 && shape.separators.size() == shape.fields.size() - 1) {
            shapes_.push_back(shape);
            // Each shape with a day overwrites this, so the last one in the list decides the mark
            // named in messages.
            if (shape.fields.find('d') != std::string::npos) dateSeparator_ = shape.separators[0];
        }
    }
    const fnd::NumberFormatter numbers(localeId);
    const std::string dec = numbers.decimalSeparator(), grp = numbers.groupingSeparator();
    // A mark is held in one char, so one of several bytes, such as a narrow no-break space, falls
    // back. A grouping of ' ' matches no token's separator; groups after a space are known by
    // Token::group instead.
    decimal_ = dec.size() == 1 ? dec[0] : '.';
    grouping_ = grp.size() == 1 ? grp[0] : ' ';
}

// Tells whether one shape fits in separators, number of fields, figures per field and range. With
// "M/d", "5/14" fits and "14/5" does not. The day is held to 1 to 31 whatever the month.
bool LocaleForms::isDate(const std::vector<std::string>& fields,
                         const std::string& separators) const {
    for (const Shape& shape : shapes_) {
        if (shape.separators != separators || shape.fields.size() != fields.size()) continue;
        bool fits = true;
        for (size_t i = 0; i < fields.size() && fits; ++i) {
            const int value = std::atoi(fields[i].c_str());
            const size_t digits = fields[i].size();
            const int wanted = shape.digits[i];
            fits = wanted ? digits == static_cast<size_t>(wanted) : digits <= 2;
            if (shape.fields[i] == 'M') fits = fits && value >= 1 && value <= 12;
            if (shape.fields[i] == 'd') fits = fits && value >= 1 && value <= 31;
        }
        if (fits) return true;
    }
    return false;
}

// With `field` set, a lone number may start with a zero; the other checks stay the same.
std::string LocaleForms::misformed(const std::string& text, bool field) const {
    std::string out = unwritable(text);
    const auto fault = [&](const Token& t, const std::string& why) {
        out += (out.empty() ? "\"" : "; \"") + t.text + "\" " + why;
    };
    for (const Token& t : tokens(text)) {
        const size_t n = t.fields.size();
        if (n == 1) {
            if (!field && !t.group && t.fields[0].size() >= 2 && t.fields[0][0] == '0')
                fault(t, "is a number with a leading zero");
            continue;
        }
        const std::string& s = t.separators;
        // A time: hours, minutes and seconds, and tenths after the locale's decimal separator.
        if (s[0] == ':') {
            const size_t dot = s.find_first_of(".,");
            if (dot != std::string::npos && s[dot] != decimal_)
                fault(t, std::string("writes its tenths after '") + s[dot] + "', not '" + decimal_ +
                             "'");
            continue;
        }
        // Dates go before figures because they can share a mark: where "d.M." is a pattern and the
        // decimal mark is a comma, "5.4" passes as a date, while "5.40" has no month 40 and is
        // reported as a fraction.
        if (isDate(t.fields, s)) continue;
        if (s.find('/') != std::string::npos && (n == 2 || n == 3)) {
            fault(t, "is no date of " + locale_ + " (its dates read as " +
                         std::string(1, dateSeparator_) + ")");
            continue;
        }
        // A figure: its decimal separator, and groups of three after the grouping separator.
        if (s.find_first_not_of(".,") != std::string::npos) continue;
        const char last = s.back();
        // The last separator decides. With '.' for groups and ',' for decimals, "1.234" passes as
        // a group and "1.234,5" as a fraction, but "1,234.5" ends in a '.' with one figure after
        // it and is a fault.
        const bool grouped = last == grouping_ && t.fields.back().size() == 3;
        if (!grouped && last != decimal_)
            fault(t,
                  std::string("writes its fraction after '") + last + "', not '" + decimal_ + "'");
    }
    if (const auto dates = dates_.misplaced(text); !dates.empty())
        out += (out.empty() ? "" : "; ") + dates;
    return out;
}

}  // namespace ui::testing
