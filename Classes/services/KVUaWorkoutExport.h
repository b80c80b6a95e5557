#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class ELDay;
class WMove;

// The workout object Under Armour is sent for one logged move: its start on the session's day,
// name, activity type, notes, totals and, when recorded, its heart rate and track.
class KVUaWorkoutExport {
  public:
    // The session's heart-rate samples are those to use (this device's already loaded); the
    // move's logged values are collected.
    static nlohmann::json workout(const ELDay& day, const WMove& move, std::int32_t activityType,
                                  std::uint32_t referenceUid);
    // The description, then the sets and totals without rest times.
    static std::string notes(const WMove& move);
    // The totals, each only when above 0: seconds, metres (yards converted too), joules and
    // heart rates.
    static nlohmann::json aggregates(const WMove& move);
};
