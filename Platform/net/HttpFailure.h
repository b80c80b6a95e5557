#pragma once

#include <string>

namespace net {

// Why an exchange ended without a response: the transport's error code and message.
struct HttpFailure {
    // libcurl's error code; kNotHttps for an address refused before any traffic.
    int code = 0;
    std::string message;

    static constexpr int kNotHttps = 1000;
};

}  // namespace net
