#pragma once

#include <string>

namespace net {

// Why an exchange ended without a response: the transport's error code and message.
struct HttpFailure {
    // libcurl's error code; kNotHttps for an address refused before any traffic, kReplyTooLong
    // for a reply beyond the request's limit.
    int code = 0;
    std::string message;

    static constexpr int kNotHttps = 1000;
    static constexpr int kReplyTooLong = 1001;
    // libcurl's code for an exchange that stayed silent beyond its time-out.
    static constexpr int kTimedOut = 28;
};

}  // namespace net
