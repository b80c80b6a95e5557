#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class KVEx;
class Schedule;
class Workout;

// The session picker's rules: one section per routine of the schedule being edited (their
// cached headers), one row per routine day; a routine can be taken out of the list while two or
// more are left; a picked day closes the picker and the schedule's routines follow the list.
class SchSelectWkLogic {
  public:
    // `schedule` is the editor's copy and outlives the picker.
    SchSelectWkLogic(const KVScreenContext& context, Schedule& schedule, int schDayInd, int sesNum);

    const std::vector<std::shared_ptr<Workout>>& wkHdrs() const { return wkHdrs_; }
    // One empty section when no routine is listed.
    int numberOfSections() const;
    int numberOfRows(int section) const;
    bool hasRemoveButtons() const { return wkHdrs_.size() >= 2; }
    // False (nothing changes) while fewer than two routines are listed or for no section.
    bool removeRoutine(int section);

    std::string headerName(int section) const;
    std::string headerDescription(int section) const;
    // The routine's name for a one-day routine, else the day's.
    std::string rowTitle(int section, int row) const;
    // The exercises of the day's first moves, as many as a row shows pictures: 13 on tablets,
    // 5 on phones.
    std::vector<std::shared_ptr<KVEx>> rowExercises(int section, int row) const;

    // A day was picked: result 0 and the schedule's routines become the listed ones.
    void pick(int section, int row);
    int messageResult() const { return messageResult_; }
    std::int32_t selectedWdUid() const { return selectedWdUid_; }
    int schDayInd() const { return schDayInd_; }
    int sesNum() const { return sesNum_; }

  private:
    KVScreenContext ctx_;
    Schedule& schedule_;
    int schDayInd_;
    int sesNum_;
    int messageResult_ = 1;
    std::int32_t selectedWdUid_ = 0;
    std::vector<std::shared_ptr<Workout>> wkHdrs_;
};
