#pragma once

#include <string>
#include <utility>

namespace kvtest {

// The two ends a range message names, as written: "Name: enter a value from 1.5 to 600 kg."
// gives "1.5" and "600".
inline std::pair<std::string, std::string> rangeMessageEnds(const std::string& message) {
    const auto number = [&](std::size_t at) {
        std::string n = message.substr(at, message.find_first_not_of("0123456789.", at) - at);
        if (n.ends_with('.')) n.pop_back();  // the sentence's full stop
        return n;
    };
    const auto from = message.find("from ");
    const auto to = message.find(" to ", from);
    return {number(from + 5), number(to + 4)};
}

}  // namespace kvtest
