/*
 * Rebinds a logged day's moves after an exercise edit. Moves that had a plan look it up again by
 * number in the given routine day, and moves with the edited exercise's id take the new object.
 */
#include "Classes/exlog/ExLogExEdited.h"

#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"

void ExLogExEdited::follow(CDay& day, const CDay* routineDay,
                           const std::shared_ptr<Exercise>& edited) {
    if (!day.moves) return;
    const auto planned = routineDay && routineDay->moves
                             ? static_cast<int64_t>(routineDay->moves->size())
                             : int64_t{0};
    for (const auto& m : *day.moves) {
        // Plan numbers count from 1, so plan 3 is read at index 2. Without a routine day planned
        // is 0 and the plan becomes null.
        if (m->mvPlan) {
            const int64_t n = m->mvPlan->num;
            m->mvPlan =
                n >= 1 && n <= planned ? (*routineDay->moves)[static_cast<size_t>(n - 1)] : nullptr;
        }
        if (edited && m->ex && m->ex->getIdn() == edited->getIdn()) {
            m->ex = edited;
            m->enforceExLogVals();
        }
    }
}
