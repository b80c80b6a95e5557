#pragma once

#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "tests/support/screens/StoredAsGiven.h"

namespace kvtest {

// Sessions written into a test's user file with their workout time and calories and one cardio
// move of its own time and calories, as they are given (storeAsGiven), so that the history shows
// stored figures whatever they add up to.
class WkTimeTestLog {
  public:
    explicit WkTimeTestLog(KVModel& kv) : kv_(kv) {
        for (int idn = 1; idn < 600 && !cardio_; ++idn)
            if (auto ex = kv.exercises().exByIdn(idn, true); ex && ex->exType == 4) cardio_ = ex;
    }

    // Answers the session key, or 0 when it was not stored.
    double log(double midnight, int num, int seconds, double kcal, double cardioSeconds = 0,
               double cardioKcal = 0) {
        ELDay day;
        day.setDateTimeForDate(midnight, num);
        day.ttltm = seconds;
        day.ttlcal = kcal;
        day.moves.emplace();
        auto move = std::make_shared<WMove>(day.date, 1, cardio_);
        move->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->tm = cardioSeconds;
        set->cal = cardioKcal;
        move->sets->push_back(set);
        move->collectActLogVals();
        move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        move->ttltm = cardioSeconds;
        move->ttlcal = cardioKcal;
        day.moves->push_back(move);
        day.setDate(day.date);
        return storeAsGiven(kv_, day) ? day.date : 0;
    }

  private:
    KVModel& kv_;
    std::shared_ptr<Exercise> cardio_;
};

}  // namespace kvtest
