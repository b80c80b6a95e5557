#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bt {

// A heart-rate strap recorded as text, which the simulated radio replays as the strap would
// send it:
//
//   # comments and blank lines are skipped
//   name: Polar H10 5A1B2C3D
//   identifier: 6E4B1C2A-0F3D-4B5E-9A7C-1D2E3F405162
//   signal: -58                    (optional, dBm; -60 when not given)
//   0.0 00 48                      offset in seconds, then one measurement value in hex
//   1.0 10 4A 20 03                (bytes may be written apart or together: 104A2003)
//
// Offsets count from the moment a central turns notification on, and never go back.
struct RecordedStrap {
    struct Value {
        double offset = 0;
        std::vector<std::uint8_t> bytes;
    };

    std::string name;
    std::string identifier;
    double signal = -60;
    std::vector<Value> values;

    // Why a text is refused, with the line of the fault (1-based).
    struct Fault {
        int line = 0;
        std::string message;
        std::string describe() const;
    };
    static std::variant<RecordedStrap, Fault> parse(const std::string& text);
    // The text form, which parse() reads back.
    std::string text() const;
};

}  // namespace bt
