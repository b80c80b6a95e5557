#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The start sheet of a cardio move's total time, without views: which ways to start the
// exercise timer it offers and what the chosen one starts. From now, or from the move's start
// when that lies in the past; a stopwatch, or a count-down of the move's total time. A move
// stopped after a timed leg is resumed instead of restarted from its start: its time goes on
// from the leg's, the pause left out; a start from now throws the leg away and asks first.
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
        // Seconds of a leg the move holds from its start: 0 when it holds none.
        double leg = 0;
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
        // The stopwatch goes on from the move's leg: it starts `leg` seconds before now and the
        // move keeps its start.
        bool resume = false;
        // Starting so throws the move's leg away: the person is asked first.
        bool dropsLeg = false;
    };
    // Button b (0 on) of the sheet: `now` in whole seconds; `leg` as in `Input`.
    static Choice choose(std::int64_t b, double now, double ttlTmStart, double ttlTm,
                         double leg = 0);
    // The move holds a leg timed from its start and stopped: its seconds, else 0. `timed`: the
    // exercise timer timed the move from that start (a length typed or taken as a default lies
    // behind its start too, but nothing recorded it).
    static double legOf(double ttlTmStart, double ttlTmEnd, double ttlTm, double now, bool timed);
    // The question before a start that throws a leg away: title and message.
    static std::pair<std::string, std::string> dropQuestion(const Input& in);
};
