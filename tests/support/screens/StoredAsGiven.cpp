/*
 * Stores a day, then overwrites the reckoned figures in the rows and in the day object with those
 * the caller passed in. The session is waived from LogInvariants once it is stored.
 */
#include "tests/support/screens/StoredAsGiven.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "tests/support/screens/LogInvariants.h"

namespace kvtest {

namespace {

std::string whole(double value) {
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// 0 is written as 0 and not converted, so a time that was not set stays so.
std::string stored(double time) {
    return whole(time == 0 ? 0 : toDbTime(time));
}

}  // namespace

bool storeAsGiven(KVModel& kv, ELDay& day) {
    // Copied before the store call, which may replace the figures in the day it is given.
    const double ttlcal = day.ttlcal, tmStart = day.tmStart, tmEnd = day.tmEnd;
    const int32_t ttltm = day.ttltm;
    std::vector<double> moveCalories;
    if (day.moves)
        for (const auto& m : *day.moves) moveCalories.push_back(m->ttlcal);
    if (!kv.log().exlogELDayReplace(day)) return false;
    if (kv.fileInfo()) LogInvariants::waive(kv.fileInfo()->pathDb(), day.date);
    day.ttlcal = ttlcal;
    day.tmStart = tmStart;
    day.tmEnd = tmEnd;
    day.ttltm = ttltm;
    const std::string key = stored(day.date);
    bool ok = kv.sqlExecStatement("UPDATE wklog SET ttlcal=" + whole(ttlcal) +
                                  ", ttltm=" + whole(ttltm) + ", tmstart=" + stored(tmStart) +
                                  ", tmend=" + stored(tmEnd) + " WHERE dt=" + key);
    // Pairs calories with moves by position, so the store must keep their order.
    for (size_t i = 0; i < moveCalories.size(); ++i) {
        auto& m = *(*day.moves)[i];
        m.ttlcal = moveCalories[i];
        // After a failed write no further UPDATE runs, but the remaining moves still get their
        // calories back in memory.
        ok =
            ok && kv.sqlExecStatement("UPDATE exlog SET ttlcal=" + std::to_string(m.ttlcal) +
                                      " WHERE dt=" + key + " AND movenum=" + std::to_string(m.num));
    }
    return ok;
}

}  // namespace kvtest
