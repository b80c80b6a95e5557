#pragma once

#include <map>
#include <set>
#include <vector>

#include "Classes/data/OrmHistory.h"
#include "Classes/entities/DatedVals.h"
#include "Platform/foundation/Time.h"

class MeasurementStore;
class SqlConnection;
class UserDb;

// The one-repetition maximums of the log: estimates kept in step with the repetitions limit and
// the body weight, and the maximums entered by hand.
class MaximumStore {
  public:
    MaximumStore(UserDb& db, MeasurementStore& measurements);
    MaximumStore(const MaximumStore&) = delete;
    MaximumStore& operator=(const MaximumStore&) = delete;

    // ---- Logged one-repetition maximums and move statistics brought in step with the
    // repetitions limit (`UserDb::ormMaxReps`; the limit last used is the property "1rmmaxrep") and
    // with the body weight. Moves are weighed with the latest weight on or before their session,
    // else the first one after it.
    bool needUpdateOrmReps();
    void setOrmMaxRepsIfNeeded();
    // 0 leaves a side of the range open.
    void recalcBdyWgtExStatsFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // The moves that a body weight of that date weighs: from the previous weight up to the next
    // one (0 for the whole log).
    void recalcBdyWgtExStatsForDate(fnd::AbsTime date);
    void recalcMinMaxExStatsFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // Actual maximums entered per move: date = session time, tag = move number, value 0 = the
    // maximum in kg. Newest first, moves without one after those with one on the same date.
    std::vector<DatedVals> actOrmForEx(int exId, fnd::AbsTime from, int lastN);
    void saveActOrms(const std::vector<DatedVals>& records, int exId);
    bool actOrmExistsForEx(int exId);
    // The exercises with an entered actual maximum somewhere in the log, read in one pass.
    std::set<int> exIdsWithActOrm();
    // The best estimate of each exercise over the `lastDays` days before the day of `toDate`.
    std::map<int, DatedVals> bestOrmForExIds(const std::vector<int>& exIds, fnd::AbsTime toDate,
                                             int lastDays);
    // Every non-zero estimate stored in the windows of sessions from `first` to `last`: a page
    // of many sessions picks each one's best from it in memory, as `bestOrmForExIds` would.
    OrmHistory ormHistory(fnd::AbsTime first, fnd::AbsTime last, int lastDays);

  private:
    UserDb& userDb_;
    SqlConnection& db_;
    MeasurementStore& measurements_;
};
