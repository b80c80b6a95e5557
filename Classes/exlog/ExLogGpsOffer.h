#pragma once

#include <cstdint>

class KVModel;
class WMove;

// Whether starting a cardio move's timer now should record its distance with GPS: at once when
// the last log of the exercise under the same routine day took its distance from GPS; with a
// question for an exercise usually done outdoors, or a custom one last recorded with GPS.
class ExLogGpsOffer {
  public:
    enum class Offer { None, Connect, Ask };
    struct Input {
        bool inWorkout = false;
        bool gpsOn = false;      // the preference
        bool gpsActive = false;  // already recording
        bool fromNow = false;    // the timer starts now
        bool logged = false;     // the page shows a logged day
        bool devGPS = false;
        bool distanceOpen = false;  // automatic, or none typed yet
        const WMove* move = nullptr;
        int32_t dayUid = 0;  // the routine day followed
        double dtPerformed = 0;
    };
    static Offer offer(const Input& in, KVModel& kv);

  private:
    // The first move header of the exercise's log at `date` had its distance from GPS.
    static bool lastFromGps(KVModel& kv, const WMove& move, double date);
};
