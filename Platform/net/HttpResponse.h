#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

// What the peer answered: any status, as it came.
struct HttpResponse {
    int status = 0;
    // In the order received; names as the peer wrote them.
    std::vector<std::pair<std::string, std::string>> headers;
    // The raw body; empty when it went to the request's reply file.
    std::string body;

    // The first header of that name (compared without case).
    std::optional<std::string> header(const std::string& name) const;
    // The body as text (the bytes as they came; the peers answer UTF-8).
    const std::string& text() const { return body; }
};

}  // namespace net
