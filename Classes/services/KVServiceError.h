#pragma once

#include <string>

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

    std::string localizedDescription() const;
    // The reason key's text, else the reason text.
    std::string localizedFailureReason() const;
};
