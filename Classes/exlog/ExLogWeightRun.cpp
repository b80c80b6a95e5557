/*
 * Finds the sets right after an edited one that share its weight, and copies the new weight to
 * them. afterTyping has to run while the set still holds its old weight, fill once the new one is
 * stored.
 */
#include "Classes/exlog/ExLogWeightRun.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/NumberField.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlog/ExLogSetRow.h"

ExLogWeightRun ExLogWeightRun::afterTyping(const ExLogSetRow& row, const std::string& typed) {
    ExLogWeightRun run;
    const auto& move = row.move();
    const auto& set = row.set();
    if (!move || !set || !move->sets || set->weight <= 0) return run;
    if (std::trunc(NumberField::valueOf(typed)) < 1) return run;
    const auto& sets = *move->sets;
    const auto it = std::find(sets.begin(), sets.end(), set);
    if (it == sets.end()) return run;
    run.move = move;
    run.setInd = it - sets.begin();
    run.count = 1;
    // Stops at the first different weight: editing the first of 50, 50, 60, 50 gives a count of 2.
    for (auto next = it + 1; next != sets.end() && (*next)->weight == set->weight; ++next)
        ++run.count;
    if (run.count < 2) return {};
    return run;
}

bool ExLogWeightRun::fill() const {
    if (!move || !move->sets || count < 2) return false;
    auto& sets = *move->sets;
    if (setInd < 0 || setInd >= static_cast<int64_t>(sets.size())) return false;
    const double w = sets[static_cast<size_t>(setInd)]->weight;
    // The size is tested again because sets may have been removed since the run was found.
    for (int64_t i = setInd + 1; i < setInd + count && i < static_cast<int64_t>(sets.size()); ++i)
        sets[static_cast<size_t>(i)]->weight = w;
    return true;
}
