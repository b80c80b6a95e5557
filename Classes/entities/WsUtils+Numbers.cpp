#include "Classes/entities/WsUtils.h"

#include <charconv>
#include <cmath>

#include "Platform/foundation/Log.h"

std::string doubleToTrimmedCStr(int maxDecimals, double value) {
    if (!std::isfinite(value)) {
        fnd::logMessage("doubleToTrimmedCStr: non-finite value written as 0");
        return "0";
    }
    // Large enough for the six decimals of any finite double (DBL_MAX has 309 integer digits).
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    std::string text(buf, res.ptr);
    auto point = text.find('.');
    if (point == std::string::npos) return text;
    size_t keep = point + 1 + static_cast<size_t>(std::max(maxDecimals, 0));
    if (text.size() > keep) text.resize(keep);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string strAddListItem(const std::string& text, const std::string& item) {
    return text.empty() ? item : text + ", " + item;
}
