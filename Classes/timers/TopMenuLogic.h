#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/timers/KVTimerPhase.h"

class WsTimerInfo;

// The top bar's rules without views: what each user timer's segment, labels and controls show,
// where the elapsed and remaining times stand, and the rows of the timer-length picker.
class TopMenuLogic {
  public:
    TopMenuLogic() = delete;

    // The unit words the bar writes lengths with.
    struct Units {
        std::string min, sec;
    };
    // "min" and "sec" from 414 points of screen width on, else the short words with ".".
    static Units units(double screenWidth);

    // The segment's title of a timer at rest: its number and the slot's name.
    static std::string slotTitle(int slot);
    // The segment's new title: "◷" and the time it shows while running; at rest its own title
    // again unless it has it already (none: keep the title).
    static std::optional<std::string> segmentTitle(const WsTimerInfo& t, int slot,
                                                   const std::string& current);

    // Whole seconds of the running lap gone and left (a pause counts as left; none below 0).
    static std::int64_t elapsedOf(const WsTimerInfo& t);
    static std::int64_t remainsOf(const WsTimerInfo& t);
    // The colour of the remaining time: above 20 s, 11 to 20 s, below 11 s.
    using Phase = KVTimerPhase;
    static Phase phase(const WsTimerInfo& t);

    // Which of the timer controls show.
    struct Visibility {
        bool elapsed = false, remains = false, minusPlus = false, start = false, stop = false,
             lap = false, skip = false, pause = false, length = false;
    };
    static Visibility visibility(const WsTimerInfo& t);

    // x and width of the elapsed time, and x of the remaining time (as wide), laid out from the
    // loaded x and width for the bar's scale; several laps leave room for the lap marker.
    struct Columns {
        double x = 0, width = 0, remainsX = 0;
    };
    static Columns columns(double scale, double origX, double origWidth, std::int32_t repeat);

    // The texts of a running timer; a trailing part is the total over all laps.
    struct Texts {
        std::string elapsed, elapsedTotal, remains, remainsTotal, time, timeTotal, lap;
    };
    static Texts texts(const WsTimerInfo& t, const Units& units);
    // The length as the length field shows it ("1 min 0 sec × 3"); a stopwatch shows 5 s.
    static std::string lengthText(const WsTimerInfo& t, const Units& units);
    // The pause's time; empty without a pause.
    static std::string pausedTime(const WsTimerInfo& t);

    // ---- The timer-length picker: minutes, seconds and laps over 24 hours.
    static constexpr int kMinuteRows = 61;
    static constexpr int kSecondRows = 60;
    // The seconds column steps by `step` seconds (1 here, 5 on the all-timers screen).
    static int selectedSeconds(int minuteRow, int secondRow, int step = 1);
    static int lapRows(int selectedSeconds);
    // Rows selected when the picker opens, kept within the rows.
    static std::vector<int> lengthRows(const WsTimerInfo& t, int step = 1);
    static std::string lengthRowTitle(int component, int row, int selectedSeconds,
                                      const Units& units);
    // A row chosen: the timer's length and laps (row 0: once).
    static void applyLength(WsTimerInfo& t, int minuteRow, int secondRow, int lapRow,
                            int step = 1);
};
