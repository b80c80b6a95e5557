/*
 * Finds a reply header by name, telling an absent one (nullopt) from an empty one.
 */
#include "Platform/net/HttpResponse.h"

#include <strings.h>

namespace net {

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return std::nullopt;
}

}  // namespace net
