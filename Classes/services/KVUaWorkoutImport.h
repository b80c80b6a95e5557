#pragma once

#include <memory>

#include <nlohmann/json.hpp>

class KVTimeBounds;
class WMove;

// The move an Under Armour workout of the list becomes: its start and end, totals, notes, a
// plan record with its activity type and name, and a link back to the workout.
class KVUaWorkoutImport {
  public:
    // Null for a workout that starts outside the period or that this application posted.
    static std::shared_ptr<WMove> move(const nlohmann::json& workout, const KVTimeBounds& period);
};
