#pragma once

#include <cstdint>
#include <optional>
#include <string>

class WsTimerInfo;

// The decisions of the timers' 0.5 s tick, each a function of what the tick has read.
class KVTimerTick {
  public:
    // The user timer the navigation bar shows: the one with the least remaining active time,
    // except that a count-up (value -1) or one at its end gives way to any later one.
    struct Best {
        int slot = -1;
        double value = 0;
    };

    // The lap's active time `elapsed` - `pause` has reached `seconds` less 1/6 s.
    static bool lapEnded(double elapsed, double pause, std::int32_t seconds);
    // `value`: the slot's remaining active time at this snap.
    static void considerBest(Best& best, int slot, double value);
    // About every other tick, so that the shown time changes once a second; always without a
    // best slot, so that the title comes back.
    static bool showsBar(const Best& best);
    // The text of the name button for the shown timer: its clock ("0:09", "1:02:05");
    // none when under one second (the title is shown again).
    static std::optional<std::string> barText(const WsTimerInfo& timer);
    // The picture beside it, by slot 0 to 2.
    static std::string barPicture(int slot);
    // The one tick of each second nearest the whole second.
    static bool nearWholeSecond(double now);
    // Every 5 s of the heart-rate clock started at `hrStart`, never at its start.
    static bool asksHealthStore(double now, double hrStart);
    // The heart-rate zone beep of this tick: 4 below the zone, 5 above it, 0 none. Only on even
    // seconds, for an audible clock, a zone set with two different bounds of 1 or more, and a
    // sample two beats or more outside them.
    static int zoneBeep(double now, int level, std::int32_t hrZone, std::int32_t hrFrom,
                        std::int32_t hrTo, std::optional<std::int32_t> newest);
};
