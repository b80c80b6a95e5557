/*
 * Builds workout sessions in memory and stores them through the exercise log, so that history
 * tests start from known data. The constructor picks one exercise of each kind from the model's
 * exercise store. log() then builds a day around them, works out the totals of its moves and hands
 * the day to the log store. The key it answers is the day's own date value, so a test can name the
 * session later.
 */
#pragma once

#include <memory>
#include <string>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Platform/foundation/Calendar.h"

namespace kvtest {

// Sessions written into a test's user file as the exercise log stores them: one weights move,
// one cardio move, or both.
class WkLogTestLog {
  public:
    // Bit flags: log() tests each bit by itself, so kBoth (3 = 1 | 2) gives both moves, the
    // weights move first.
    enum Types { kWeights = 1, kCardio = 2, kBoth = 3 };

    explicit WkLogTestLog(KVModel& kv) : kv_(kv) {
        // Each kind keeps its first match, and the scan stops once both are found. A kind without
        // a match below 600 stays null, and log() then leaves its move out.
        for (int idn = 1; idn < 600 && (!weights_ || !cardio_); ++idn) {
            auto ex = kv.exercises().exByIdn(idn, true);
            if (!ex) continue;
            if (!weights_ && ex->getExType() == 2 && !ex->getWgtx2()) weights_ = ex;
            if (!cardio_ && ex->getExType() == 4) cardio_ = ex;
        }
    }

    static double midnight(int year, int month, int day) {
        fnd::DateComponents c;
        c.year = year;
        c.month = month;
        c.day = day;
        return fnd::Calendar::current().date(c);
    }

    const std::shared_ptr<Exercise>& weights() const { return weights_; }
    const std::shared_ptr<Exercise>& cardio() const { return cardio_; }

    // Answers the session key, or 0 when it was not stored. `tmStart` 0: no start time.
    double log(double midnight, int session, int types = kWeights, const std::string& title = "",
               const std::string& subtitle = "", double tmStart = 0) {
        ELDay day;
        day.setDateTimeForDate(midnight, session);
        day.title = title;
        day.subtitle = subtitle;
        day.tmStart = tmStart;
        day.moves.emplace();
        int num = 0;
        for (const auto& ex :
             {types & kWeights ? weights_ : nullptr, types & kCardio ? cardio_ : nullptr}) {
            if (!ex) continue;
            // Moves are numbered from 1 without gaps: kBoth gives 1 and 2, while kCardio alone
            // gives its move number 1.
            auto move = std::make_shared<WMove>(day.date, ++num, ex);
            move->sets.emplace();
            auto set = std::make_shared<WSet>();
            set->weight = 50;
            set->reps = 8;
            move->sets->push_back(set);
            move->collectActLogVals();
            // Its totals, as the log sums them.
            move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
            day.moves->push_back(move);
        }
        day.setDate(day.date);
        return kv_.log().exlogELDayReplace(day) ? day.date : 0;
    }

  private:
    KVModel& kv_;
    std::shared_ptr<Exercise> weights_, cardio_;
};

}  // namespace kvtest
