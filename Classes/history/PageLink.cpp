/*
 * Takes page links apart: split cuts the address into its verb and arguments, and number reads one
 * argument strictly.
 */
#include "Classes/history/PageLink.h"

#include <charconv>
#include <system_error>

std::vector<std::string> PageLink::split(const std::string& url) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = url.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(url.substr(start, colon - start));
    parts.push_back(url.substr(start));
    return parts;
}

std::optional<int> PageLink::number(const std::string& part) {
    int value = 0;
    const char* end = part.data() + part.size();
    const auto [ptr, ec] = std::from_chars(part.data(), end, value);
    // "12x" fails because reading stops before the end, and a value too large for an int fails
    // through the error code.
    if (part.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
