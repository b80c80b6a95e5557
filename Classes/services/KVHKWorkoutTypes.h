#pragma once

#include <cstdint>
#include <span>

class KVModel;
class WMove;

// The health store's activity and location type of a move: built-in cardio exercises by a
// fixed table, custom ones by the built-in exercise that holds their MET code.
class KVHKWorkoutTypes {
  public:
    KVHKWorkoutTypes() = delete;

    // Activity type 3000 is "other"; location 3 outdoor, 1 unspecified, 0 none given.
    static constexpr int kOtherActivity = 3000;
    static constexpr int kUnspecifiedLocation = 1;

    struct Row {
        std::int32_t exIdn;
        std::int32_t activityType;
        std::int32_t locationType;
    };
    // One row per built-in cardio exercise, the keys of the cardio MET map.
    static std::span<const Row> hkWorkoutTypeTable();

    // Sets the move's hkWkType and hkLocType.
    static void hkWkTypeForWMove(KVModel& kv, WMove& move);
};
