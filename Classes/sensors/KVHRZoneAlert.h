#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The zone alert raised while the application is in the background: when the newest rate
// leaves the zone of timer slot 4 by more than a beat, a notification 0.5 s later beeps 5 above
// the zone or 4 below, at most every 2 s, and carries a text at most once a minute (every 30 s
// when silent). The caller schedules it with the timer notifications.
class KVHRZoneAlert {
  public:
    struct Notification {
        int beep = 0;           // 5 above the zone, 4 below
        std::string soundFile;  // "tm0_<beep>_<level>.caf"; empty when silent
        bool withText = false;  // the body is the text of "hrOutOfRange"
    };
    // The zone setting of slot 4: `hrZone` (-1 none), its bounds and its volume (0 to 1).
    struct Zone {
        int32_t hrZone = -1;
        int32_t hrFrom = 0;
        int32_t hrTo = 0;
        double volume = 0;
    };

    // The notification for the newest rate at `now`, or none; remembers when it beeped and when
    // it last carried the text. No newest sample: none.
    std::optional<Notification> check(const Zone& zone, std::optional<int32_t> newestRate,
                                      double now);

  private:
    double lastBeep_ = 0;
    double lastMsg_ = 0;
};
