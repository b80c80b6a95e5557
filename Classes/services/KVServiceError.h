#pragma once

#include <optional>
#include <string>

namespace net {
struct HttpResponse;
}

// A failure a fitness-service client reports: the client's domain (or the transport's), a code,
// and the keys of its texts, looked up only when shown. A reason that is no key (a reply's body,
// a transport message) is kept as text.
struct KVServiceError {
    static constexpr const char* kTransportDomain = "HttpTransportDomain";

    std::string domain;
    int code = 0;
    std::string descriptionKey;
    std::string reasonKey;
    std::string reasonText;
    // What an export had saved when it failed: a non-empty text when some of it reached the
    // service.
    std::string success;

    std::string localizedDescription() const;
    // The reason key's text, else the reason text.
    std::string localizedFailureReason() const;

    // The "reason" of a 403 reply's JSON object, in lower case: the service refused.
    static std::optional<std::string> refusalReason(const net::HttpResponse& response);
};
