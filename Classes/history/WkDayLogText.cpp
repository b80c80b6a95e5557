/*
 * Builds the small text pieces of the page: formatted numbers, weights and localised texts.
 * Localised texts are escaped here, so markup such as the breaks of `brLines` has to be added
 * after escaping.
 */
#include "Classes/history/WkDayLogText.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Classes/entities/HtmlText.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/CellNumber.h"
#include "Platform/foundation/Bundle.h"

std::string WkDayLogText::f(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up its argument list, hence the copy; the second pass needs the original
    // unread.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One extra char holds the terminating zero, which the last resize drops.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

std::string WkDayLogText::loc(const std::string& key) {
    return htmlEscaped(fnd::localized(key));
}

std::string WkDayLogText::locFormat(const std::string& key, const std::vector<std::string>& args) {
    // Escaping comes after the arguments are filled in, so they are escaped as well.
    return htmlEscaped(formatText(fnd::localized(key), args));
}

std::string WkDayLogText::brLines(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "<br>";
        else
            out += c;
    }
    return out;
}

std::string WkDayLogText::wgtValue(double v, double share, bool x2) {
    const auto n = [](double x) { return CellNumber::not0(x, 1); };
    // A share of 80 in 100 gives 80 and +20. When v is below the share no plus is added, and `x2`
    // is ignored here.
    if (share > 0) return n(share) + (v - share < 0 ? "" : "+") + n(v - share);
    return n(x2 ? v / 2 : v) + (x2 ? "×2" : "");
}

double WkDayLogText::inUnit(double kg, int wgtunit) {
    return wgtunit == 0 ? kg / 0.45359237 : kg;
}

std::string WkDayLogText::comboNum(double n) {
    // Rounding to tenths first decides the decimals: 9.96 becomes 100 tenths and prints "10 ",
    // while 2.5 prints "2.5 ".
    const double tenths = std::round(n * 10);
    return fixed(n, static_cast<long long>(tenths) % 10 == 0 ? 0 : 1) + " ";
}

std::string WkDayLogText::fixed(double v, int decimals) {
    // Wide enough for any double with a few decimals.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    return std::string(text, end.ptr);
}

void WkDayLogText::add(std::string& html, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) html += part;
}
