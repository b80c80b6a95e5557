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
    std::string separators;
    std::string text;
};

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
            if ((c == '.' || c == ',' || c == '/' || c == ':') && digit(i + 1)) {
                t.separators += c;
                t.fields.emplace_back();
                ++i;
                continue;
            }
            break;
        }
        t.text = text.substr(start, i - start);
        const bool gluedAfter =
            i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]));
        if (!glued && !gluedAfter) out.push_back(std::move(t));
    }
    return out;
}

bool sameSeparators(const std::string& s, char c) {
    return !s.empty() && s.find_first_not_of(c) == std::string::npos;
}

}  // namespace

LocaleForms::LocaleForms(const std::string& localeId) : locale_(localeId) {
    const std::string pattern = fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                                               fnd::DateFormatter::Style::None,
                                                               localeId, fnd::TimeZone::gmt())
                                    .pattern();
    for (char c : pattern) {
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ' && c != '\'') {
            dateSeparator_ = c;
            break;
        }
    }
    const size_t m = pattern.find('M'), d = pattern.find('d'), y = pattern.find('y');
    monthFirst_ = m < d;
    yearFirst_ = y < m && y < d;
    const fnd::NumberFormatter numbers(localeId);
    const std::string dec = numbers.decimalSeparator(), grp = numbers.groupingSeparator();
    decimal_ = dec.size() == 1 ? dec[0] : '.';
    grouping_ = grp.size() == 1 ? grp[0] : ' ';
}

std::string LocaleForms::misformed(const std::string& text) const {
    std::string out;
    const auto fault = [&](const Token& t, const std::string& why) {
        out += (out.empty() ? "\"" : "; \"") + t.text + "\" " + why;
    };
    for (const Token& t : tokens(text)) {
        const size_t n = t.fields.size();
        if (n == 1) {
            if (t.fields[0].size() >= 2 && t.fields[0][0] == '0')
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
        const bool dateLike = (n == 2 || n == 3) && sameSeparators(s, s[0]) &&
                              (s[0] == '/' || s[0] == dateSeparator_);
        if (dateLike && s[0] == '/' && dateSeparator_ != '/') {
            fault(t, std::string("is a date written with '/', not '") + dateSeparator_ + "'");
            continue;
        }
        if (dateLike && s[0] == dateSeparator_) {
            // The fields in the locale's order: a month is at most 12, a day at most 31.
            const size_t first = yearFirst_ && n == 3 ? 1 : 0;
            const size_t month = monthFirst_ ? first : first + 1;
            const size_t day = monthFirst_ ? first + 1 : first;
            const int mm = month < n ? std::atoi(t.fields[month].c_str()) : 1;
            const int dd = day < n ? std::atoi(t.fields[day].c_str()) : 1;
            const bool date = mm >= 1 && mm <= 12 && dd >= 1 && dd <= 31;
            if (date) continue;
            if (s[0] == '/') {
                fault(t, "is no date in the order of " + locale_);
                continue;
            }
        }
        // A figure: its decimal separator, and groups of three after the grouping separator.
        if (s.find_first_not_of(".,") != std::string::npos) continue;
        const char last = s.back();
        const bool grouped = last == grouping_ && t.fields.back().size() == 3;
        if (!grouped && last != decimal_)
            fault(t,
                  std::string("writes its fraction after '") + last + "', not '" + decimal_ + "'");
    }
    return out;
}

}  // namespace ui::testing
