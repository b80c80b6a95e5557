#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

class ELDay;
class Muscle;
class WMove;

// The bodies RunKeeper is sent: one fitness activity per logged cardio move and one
// strength-training activity per session, with the tables that map exercises and muscles.
class KVRkWorkoutExport {
  public:
    // (exercise id of the built-in library or empty, RunKeeper type).
    static const std::array<std::pair<const char*, const char*>, 31>& cardioTypeTable();
    // (RunKeeper muscle group, muscle id).
    static const std::array<std::pair<const char*, const char*>, 6>& muscleGroupTable();
    // (muscle id, row of the group table).
    static const std::array<std::pair<int, int>, 21>& muscleMapTable();

    // The fitness activity of a cardio move; the session's samples are those to use.
    static nlohmann::json cardioActivity(const ELDay& day, const WMove& move);
    // The notes of a cardio activity: the logged values, then the description.
    static std::string cardioNotes(const WMove& move);
    // The entry of a strength move in its session's activity; `vendorWebUrl` names the set-type
    // pictures (left out when empty).
    static nlohmann::json strengthEntry(const WMove& move, const std::string& vendorWebUrl);
    // The strength-training activity of a session; `cardioCalories` are those its cardio
    // activities carry.
    static nlohmann::json strengthActivity(const ELDay& day, const std::string& routineName,
                                           double cardioCalories, nlohmann::json entries);
    // The group of a muscle as the body map shows it; nullopt when it has none.
    static std::optional<std::string> muscleGroup(Muscle* muscle);
};
