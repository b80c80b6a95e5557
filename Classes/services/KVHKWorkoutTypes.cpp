/*
 * Gives a move its activity and location type by looking up its exercise id in a fixed table. A
 * custom exercise, which has a negative id, is first traded for a built-in id through the MET
 * items of the exercise store. Whatever finds no row keeps the "other" activity and the
 * unspecified location.
 */
#include "Classes/services/KVHKWorkoutTypes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"

namespace {

// Columns: exercise id, activity type, location type. The lookup scans for the exact id and takes
// the first hit, so an id should appear once.
constexpr std::array<KVHKWorkoutTypes::Row, 64> kHKWorkoutTypeTable = {{
    {24, 14, 0},  {25, 6, 0},     {26, 28, 0},    {27, 40, 0},    {29, 3000, 0},  {30, 13, 3},
    {31, 37, 3},  {32, 13, 0},    {33, 39, 3},    {34, 35, 0},    {35, 52, 3},    {37, 43, 0},
    {38, 44, 0},  {39, 46, 0},    {40, 48, 0},    {41, 37, 0},    {42, 13, 0},    {43, 51, 0},
    {44, 53, 0},  {342, 14, 0},   {343, 16, 0},   {344, 24, 0},   {345, 3000, 0}, {346, 44, 0},
    {376, 1, 0},  {377, 1, 0},    {378, 3, 0},    {379, 4, 0},    {380, 5, 0},    {382, 7, 0},
    {383, 8, 0},  {384, 9, 0},    {385, 3000, 0}, {386, 10, 0},   {387, 40, 3},   {388, 12, 0},
    {389, 40, 3}, {390, 17, 0},   {391, 18, 0},   {392, 19, 3},   {393, 21, 3},   {394, 22, 0},
    {395, 23, 0}, {396, 25, 0},   {397, 26, 3},   {398, 28, 0},   {399, 29, 0},   {400, 13, 3},
    {401, 52, 3}, {402, 31, 3},   {403, 57, 0},   {404, 35, 3},   {405, 36, 0},   {406, 38, 3},
    {407, 39, 0}, {408, 40, 3},   {409, 41, 0},   {410, 3000, 0}, {411, 45, 3},   {412, 47, 0},
    {413, 49, 0}, {414, 3000, 0}, {415, 56, 0},   {416, 57, 0},
}};

// Looks at the item and its direct children, no deeper.
bool hkHoldsMetCode(const MetItem& item, int code) {
    if (item.code == code) return true;
    for (const auto& child : item.children())
        if (child->code == code) return true;
    return false;
}

}  // namespace

std::span<const KVHKWorkoutTypes::Row> KVHKWorkoutTypes::hkWorkoutTypeTable() {
    return kHKWorkoutTypeTable;
}

void KVHKWorkoutTypes::hkWkTypeForWMove(KVModel& kv, WMove& move) {
    kv.exercises().loadCardioMETItemsIfNeeded();
    // A move without an exercise gets id 0, which matches no row and keeps the defaults.
    int idn = move.ex ? move.ex->getIdn() : 0;
    int type = kOtherActivity, location = kUnspecifiedLocation;
    if (idn < 0) {
        // A custom exercise counts as the built-in one that holds its MET activity; of several,
        // the one with the smallest id.
        int holder = std::numeric_limits<int>::max();
        // Values below 2 are not looked up as a MET code. The smallest id is taken so that the
        // result does not depend on the map's order: a code held by 382 and 395 counts as 382,
        // activity type 7.
        if (move.caltype >= 2 && kv.exercises().cardioMETItems())
            for (const auto& [key, items] : *kv.exercises().cardioMETItems())
                for (const auto& item : items)
                    if (item && hkHoldsMetCode(*item, move.caltype))
                        holder = std::min(holder, std::stoi(key));
        // No holder found: 0 skips the table.
        idn = holder == std::numeric_limits<int>::max() ? 0 : holder;
    }
    if (idn >= 1)
        for (const auto& row : kHKWorkoutTypeTable)
            if (row.exIdn == idn) {
                type = row.activityType;
                location = row.locationType;
                break;
            }
    move.hkWkType = type;
    move.hkLocType = location;
}
