#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Workout.h"
#include "tests/data/RoutineFixture.h"

// A routine `idn` held in memory only: one entry per day (uids 700, 701 ...), one set count per
// move (built-in exercises 1, 2, 3 ... in order).
inline std::shared_ptr<Workout> routineInMemory(int idn,
                                                const std::vector<std::vector<int>>& days) {
    auto wk = std::make_shared<Workout>();
    wk->idn = idn;
    wk->name = "R";
    wk->split = 1;
    int exIdn = 0;
    for (size_t d = 0; d < days.size(); ++d) {
        auto day = std::make_shared<CDay>(wk.get());
        day->uid = 700 + static_cast<int>(d);
        day->moves.emplace();
        for (int sets : days[d]) RoutineFixture::addMove(*day, ++exIdn, sets);
        wk->days.push_back(day);
    }
    return wk;
}

// A routine of the user's own committed into the user file the way the routine screen saves a
// new one: one entry per day, one set count per move (built-in exercises 1, 2, 3 ... in order).
inline std::shared_ptr<Workout> commitNewRoutine(KVModel& kv, const std::string& name,
                                                 const std::vector<std::vector<int>>& days) {
    auto wk = std::make_shared<Workout>();
    wk->name = name;
    wk->split = 1;
    int exIdn = 0;
    for (size_t d = 0; d < days.size(); ++d) {
        auto day = std::make_shared<CDay>(wk.get());
        day->title = "Day " + std::to_string(d + 1);
        day->moves.emplace();
        for (int sets : days[d]) RoutineFixture::addMove(*day, ++exIdn, sets);
        wk->days.push_back(day);
    }
    if (!kv.routines().wkTmpBegin(*wk) || !kv.routines().wkTmpCommit(*wk)) return nullptr;
    return wk;
}
