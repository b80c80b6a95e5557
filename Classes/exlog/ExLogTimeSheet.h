#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The start sheet of a cardio move's total time, without views: which ways to start the
// exercise timer it offers and what the chosen one starts. From now, or from the move's start
// when that lies in the past; a stopwatch, or a count-down of the move's total time.
class ExLogTimeSheet {
  public:
    struct Input {
        // Seconds since the move's start; 0 when it has none or lies ahead (and for stretching,
        // which always starts now).
        double sinceStart = 0;
        double ttlTm = 0;
        // The move's start as its label shows it.
        std::string fromText;
        bool pad = false;
    };
    // The buttons from the top; each only when the one before it is there.
    static std::vector<std::string> buttons(const Input& in);
    // Cancel on a phone; a tablet's popover closes by a tap outside.
    static std::optional<std::string> cancelButton(bool pad);

    struct Choice {
        double start = 0;
        bool stopwatch = true;
        // The move's total time, 0 for a stopwatch.
        double ttlTm = 0;
        // The start was now (a GPS recording may then be offered).
        bool fromNow = true;
    };
    // Button b (0 on) of the sheet: `now` in whole seconds.
    static Choice choose(std::int64_t b, double now, double ttlTmStart, double ttlTm);
};
