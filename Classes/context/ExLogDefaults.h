#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDay;
class ELDay;
class KVAppData;
class KVModel;
class KVUserInfo;
class WMove;

// Where the values of a move performed for the first time come from, and filling it from them:
// the planned move, the exercise's last log (its k-th occurrence), an earlier move of the day,
// or standard values.
class ExLogDefaults {
  public:
    // `msrSysDef`: the person's default unit system, 1 metric, 0 imperial.
    ExLogDefaults(KVModel& kv, KVAppData& data, int32_t msrSysDef)
        : kv_(kv), data_(data), msrSysDef_(msrSysDef) {}

    std::vector<std::shared_ptr<WMove>> defValsToMoveInd(const CDay& day, int64_t i,
                                                         const std::shared_ptr<WMove>& mvPlan);
    void loadDefValsToMoveInd(CDay& day, int64_t i, const std::shared_ptr<WMove>& mvPlan,
                              double bdyWgtKg, double heightCm);

    // Fills a new log day of that date from a routine day: its names, description and a copy of
    // every move with default values (the routine's planned values when it plans performance).
    void initWithWkDay(ELDay& day, const CDay& wkDay, double date);

    // How many earlier moves of the day count as the same exercise for the move at i.
    static int64_t occurrenceIndex(const CDay& day, int64_t i);
    // Names a log day after its routine day, unless it already has a title or subtitle.
    static void setNamesFromWkDay(ELDay& day, const CDay& wkDay);
    // The open user file's profile; null when it has none.
    static const KVUserInfo* openFileUser(KVAppData& data);
    // The person's age in whole years on the date: from the birthday measurement when there is
    // one, else the current user file's profile; 0 when unknown.
    static int32_t ageOnDate(KVModel& kv, KVAppData& data, double date);
    // Gives the log's store what the open user file's profile tells of its owner, read when a
    // session is reckoned.
    static void lendProfileToLog(KVModel& kv, KVAppData& data);

  private:
    std::shared_ptr<WMove> newStandardMove(const WMove& m);
    // The current user's gender: 0 male, 1 female, 2 not given.
    int32_t userGender() const;
    std::shared_ptr<WMove> kthOfDate(const WMove& m, double date, bool inSupSet, int64_t k);

    KVModel& kv_;
    KVAppData& data_;
    int32_t msrSysDef_;
};
