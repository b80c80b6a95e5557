#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"

// Built-in exercises of the template the log tests log: a weights exercise counted once (not
// per side), and a cardio exercise logging at least the values of `cardioBits`.
struct ExLogTestExercises {
    std::shared_ptr<Exercise> weights, cardio;

    ExLogTestExercises(KVModel& kv, std::int32_t cardioBits) {
        for (int idn = 1; idn < 500 && !(weights && cardio); ++idn) {
            auto ex = kv.exercises().exByIdn(idn, true);
            if (!ex) continue;
            if (!weights && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
            if (!cardio && ex->getExType() == 4) {
                WMove m(0, 0, ex);
                m.collectActLogVals();
                if ((m.actLogVals & cardioBits) == cardioBits) cardio = ex;
            }
        }
    }
};

// The stored sets of the first move logged on the day; none when nothing is stored.
inline std::vector<std::shared_ptr<WSet>> storedSetsOfFirstMove(KVModel& kv, double day) {
    auto logged = kv.log().exlogELDay(day, nullptr);
    if (!logged || !logged->moves || logged->moves->empty() || !logged->moves->front()->sets)
        return {};
    return *logged->moves->front()->sets;
}

// Types three sets of 10 x 50 resting 60, 30 and 0 s into the shown log's rows.
inline ::testing::AssertionResult typeThreeSets(ui::testing::Driver& d) {
    auto* tbl = d.find<ui::TableView>("tbl");
    if (!tbl) return ::testing::AssertionFailure() << "no table";
    const char* rests[] = {"60", "30", "0"};
    for (int r = 0; r < 3; ++r) {
        auto* cell = dynamic_cast<ExLogWgtSetCell*>(d.cellAt(*tbl, {0, r}));
        if (!cell) return ::testing::AssertionFailure() << "no row " << r;
        if (!d.type(*cell->field(1), "50") || !d.type(*cell->field(2), "10") ||
            !d.replaceText(*cell->field(4), rests[r]))
            return ::testing::AssertionFailure() << d.lastError();
    }
    d.endEditing();
    return ::testing::AssertionSuccess();
}
