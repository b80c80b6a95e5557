/*
 * Finds a muscle's place in a fixed table of slots, climbing the parent links until an id has one.
 */
#include "Classes/entities/BodyMap.h"

#include <algorithm>

#include "Classes/entities/Muscle.h"

const std::array<std::int32_t, BodyMap::kRows>& BodyMap::slotIds() {
    static const std::array<std::int32_t, kRows> ids = {
        30, 15, 17, 34, 9,  3,  2,  20, 28, 36, -1,  // front
        12, 32, 31, 8,  11, 13, 24, 21, 22, 19, 26,  // back
    };
    return ids;
}

bool BodyMap::hasSlot(std::int32_t msIdn) {
    const auto& ids = slotIds();
    // The lower bound keeps the table's -1, an empty slot, from matching.
    return msIdn >= 1 && std::find(ids.begin(), ids.end(), msIdn) != ids.end();
}

Muscle* BodyMap::mappedMuscleFor(Muscle* ms) {
    if (!ms) return nullptr;
    if (ms->idn > 99) return ms;
    for (Muscle* m = ms; m; m = m->parent)
        if (hasSlot(m->idn)) return m;
    return nullptr;
}
