/*
 * Reads the number at the start of a text and ignores what follows it, so "12kg" gives 12. Both
 * readers strip blanks and a sign before they look at digits.
 */
#include "Classes/entities/TextNum.h"

#include <charconv>
#include <climits>

namespace {

std::string_view afterBlanks(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    return t.substr(i);
}

}  // namespace

double TextNum::leadingDouble(std::string_view text) {
    std::string_view t = afterBlanks(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    double v = 0;
    // `from_chars` accepts no leading plus, hence the sign handling above. A number outside the
    // range of a double also gives 0.
    if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc()) return 0;
    return negative ? -v : v;
}

int32_t TextNum::leadingInt(std::string_view text) {
    std::string_view t = afterBlanks(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Stops before a long run of digits could overflow 64 bits, yet lets 2147483648 through,
        // the magnitude of INT32_MIN.
        if (v > static_cast<int64_t>(INT32_MAX) + 1) break;
    }
    if (negative) v = -v;
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}
