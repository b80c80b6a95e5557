#pragma once

#include <memory>
#include <vector>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Platform/foundation/Calendar.h"

namespace kvtest {

// Logged moves of one exercise written into a test's user file as the exercise log stores
// them, with their totals.
class ExHistoryTestLog {
  public:
    struct Set {
        double weight = 0, reps = 0, tm = 0, dst = 0;
    };

    ExHistoryTestLog(KVModel& kv, std::shared_ptr<Exercise> ex) : kv_(kv), ex_(std::move(ex)) {}

    // The first built-in exercise of that type logged with one weight a set and no body weight.
    static std::shared_ptr<Exercise> firstOfType(KVModel& kv, int type) {
        for (int idn = 1; idn < 600; ++idn) {
            auto ex = kv.exercises().exByIdn(idn, true);
            if (ex && ex->exType == type && !ex->wgtx2 && (ex->logvals & 6144) == 0) return ex;
        }
        return nullptr;
    }

    static double midnight(int year, int month, int day) {
        fnd::DateComponents c;
        c.year = year;
        c.month = month;
        c.day = day;
        return fnd::Calendar::current().date(c);
    }

    // `moves` moves of the exercise with the same sets in session `session` of the day;
    // answers the session key, or 0 when it was not stored.
    double log(double midnight, int session, const std::vector<Set>& sets, int moves = 1) {
        ELDay day;
        day.setDateTimeForDate(midnight, session);
        day.moves.emplace();
        for (int n = 1; n <= moves; ++n) {
            auto move = std::make_shared<WMove>(day.date, n, ex_);
            move->sets.emplace();
            for (const Set& s : sets) {
                auto set = std::make_shared<WSet>();
                set->weight = s.weight;
                set->reps = s.reps;
                set->tm = s.tm;
                set->dst = s.dst;
                move->sets->push_back(set);
            }
            move->wgtunit = 1;
            move->dstunit = 1;
            move->collectActLogVals();
            move->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
            day.moves->push_back(move);
        }
        day.setDate(day.date);
        return kv_.log().exlogELDayReplace(day) ? day.date : 0;
    }

  private:
    KVModel& kv_;
    std::shared_ptr<Exercise> ex_;
};

}  // namespace kvtest
