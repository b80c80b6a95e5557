#pragma once

#include <optional>
#include <string>

namespace net {
class HttpRequest;
struct HttpResponse;
}  // namespace net

// A failure a fitness-service client reports: the client's domain (or the transport's), a code,
// and the keys of its texts, looked up only when shown. A reason that is no key (a reply's body,
// a transport message) is kept as text for the log; the person reads the reason key's text.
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
    // The reason key's text; empty without a key (the reason text is for the log).
    std::string localizedFailureReason() const;

    // The "reason" of a 403 reply's JSON object, in lower case: the service refused.
    static std::optional<std::string> refusalReason(const net::HttpResponse& response);

    // The error of a request that failed finally, beyond a refusal with a reason: the code is the
    // reply's status (the transport's code when no reply came), the reason key says in words
    // what happened, and the reason text keeps the raw reply or the transport's message, which
    // is logged and never shown.
    static KVServiceError ofFailedRequest(std::string domain, std::string descriptionKey,
                                          const net::HttpRequest& request);
};
