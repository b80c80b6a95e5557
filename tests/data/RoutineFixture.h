#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "tests/data/DataFixture.h"

// Routines built in memory from a compact description: one entry per day, one number per move
// giving its set count. Moves use built-in exercises 1, 2, 3 ... in order of appearance, and
// a set's repetitions name its move and position (move 2, set 3 -> 203) so that a row that
// landed under the wrong move shows.
class RoutineFixture : public DataFixture {
  protected:
    static std::shared_ptr<Workout> makeRoutine(int idn,
                                                const std::vector<std::vector<int>>& days) {
        auto wk = std::make_shared<Workout>();
        wk->idn = idn;
        wk->uid = 5000 + idn;
        wk->name = "Routine " + std::to_string(idn);
        int exIdn = 0;
        for (size_t d = 0; d < days.size(); ++d) {
            auto day = std::make_shared<CDay>(wk.get());
            day->uid = 100 * (idn < 0 ? -idn : idn) + static_cast<int>(d) + 1;
            day->title = "Day " + std::to_string(d + 1);
            for (int sets : days[d]) addMove(*day, ++exIdn, sets);
            wk->days.push_back(day);
        }
        return wk;
    }

  public:
    static WMove& addMove(CDay& day, int exIdn, int sets) {
        auto ex = std::make_shared<Exercise>();
        ex->idn = exIdn;
        ex->exType = 2;
        WMove& move = *day.addNewMoveWithExercise(ex);
        move.num = static_cast<int>(day.moves->size());
        move.descr = "move " + std::to_string(exIdn);
        move.sets.emplace();
        for (int s = 1; s <= sets; ++s) {
            auto set = std::make_shared<WSet>();
            set->reps = exIdn * 100 + s;
            move.sets->push_back(set);
        }
        return move;
    }

  protected:
    static int exOf(const WMove& move) { return move.ex ? move.ex->getIdn() : 0; }
};
