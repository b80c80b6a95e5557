#pragma once

#include <string_view>

// The fastest a person can go in a move, in metres per second, by the activity codes of its
// exercise: a GPS fix that would need more is not where the person was.
class MoveTopSpeed {
  public:
    // No person on the ground goes faster, whatever the move.
    static constexpr double kAny = 100;
    // On foot (running, walking): above the fastest sprint.
    static constexpr double kOnFoot = 12.5;
    static constexpr double kCycling = 30;
    // Downhill skiing and skating.
    static constexpr double kWinter = 70;

    // Five-digit codes joined by ","; the fastest of their groups, `kAny` for a code of another
    // group or none.
    static double ofMetCodes(std::string_view codes);
};
