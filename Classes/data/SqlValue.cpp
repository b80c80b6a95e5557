/*
 * Converts numbers and lists to the values and placeholders that statements bind.
 */
#include "Classes/data/SqlValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Classes/entities/WsUtils.h"

SqlValue sqlReal(double value) {
    const std::string text = doubleToTrimmedCStr(6, value);
    if (text.find('.') == std::string::npos) {
        char* end = nullptr;
        errno = 0;
        const long long whole = std::strtoll(text.c_str(), &end, 10);
        // The text "12" becomes the integer 12; one with a point, or too large for 64 bits,
        // becomes a real below.
        if (*end == '\0' && errno != ERANGE) return static_cast<std::int64_t>(whole);
    }
    return std::strtod(text.c_str(), nullptr);
}

std::int64_t sqlWhole(double value) {
    // Just under 2^63, about 9.223e18, so the cast below cannot overflow; larger magnitudes give
    // 0.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(value) || std::fabs(value) > kLimit) return 0;
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string sqlParameters(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += i ? ",?" : "?";
    return text;
}

std::vector<SqlValue> sqlInts(const std::vector<int>& values) {
    return {values.begin(), values.end()};
}
