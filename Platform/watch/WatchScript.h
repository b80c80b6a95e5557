#pragma once

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace watch {

// What a simulated watch does and when: JSON lines, each an object with "at" (seconds after the
// session's activation) and either a message to the phone (an object with "msg") or a change
// of the watch ("paired" or "reachable" with true or false):
//   {"at": 2, "msg": "wkstart", "sesnum": 1, "sduid": 4}
//   {"at": 9, "reachable": false}
// Empty lines and lines starting with "#" are skipped.
struct WatchScript {
    struct Step {
        enum class Kind { Message, Paired, Reachable };
        double at = 0;
        Kind kind = Kind::Message;
        nlohmann::json message;  // without "at"
        bool on = false;
    };
    struct Fault {
        int line = 0;
        std::string why;
        std::string describe() const { return "line " + std::to_string(line) + ": " + why; }
    };

    std::vector<Step> steps;  // in the order of their times

    static std::variant<WatchScript, Fault> parse(const std::string& text);
};

}  // namespace watch
