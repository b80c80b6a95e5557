#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/entities/SupsetMoveStats.h"
#include "Classes/exlog/ELMoveState.h"
#include "Classes/exlog/ExLogSetRows.h"

class CDay;
class ELDay;
class WMove;

// Where the log stands: the day shown (on its log date) and the routine day it follows, the
// current move (with the superset it heads) and set, and the moves before and after it. Moves are
// counted from 0; the index one past the last move is a workout's end page, -1 its start page.
class ExLogPosition {
  public:
    const std::shared_ptr<CDay>& day() const { return day_; }
    void setDay(std::shared_ptr<CDay> day) { day_ = std::move(day); }
    // The date the day is logged on; 0 for a day edited outside the log.
    double logDate() const { return logDate_; }
    void setLogDate(double date) { logDate_ = date; }
    ELDay* elDay() const;
    std::shared_ptr<ELDay> elDayShared() const;
    int64_t moveCount() const;
    const std::shared_ptr<CDay>& cdRoutine() const { return cdRoutine_; }
    void setCdRoutine(std::shared_ptr<CDay> day) { cdRoutine_ = std::move(day); }
    bool inWorkout() const { return inWorkout_; }
    void setInWorkout(bool inWorkout) { inWorkout_ = inWorkout; }

    const std::shared_ptr<WMove>& wmove() const { return wmove_; }
    int64_t moveInd() const { return moveInd_; }
    int64_t setInd() const { return setInd_; }
    void setSetInd(int64_t i) { setInd_ = i; }
    bool isSupset() const { return isSupset_; }
    bool isSets() const { return isSets_; }
    const SupsetMoveStats& supsetStats() const { return supsetStats_; }
    bool atEndPosition() const { return inWorkout_ && moveInd_ == moveCount(); }

    // Move i becomes current at its first set; outside the moves there is none.
    void makeCurrent(int64_t i);
    // The same for a position kept elsewhere: at `moveInd` and `setInd`, with move `moveInd`
    // current only when `current`.
    void placeAt(int64_t moveInd, int64_t setInd, bool current);
    // Move i, or the first member of its superset, becomes current.
    void goTo(int64_t i);
    // A log opened at `moveNum` (1-based; with `isRoutineMoveNum` counted in the routine day,
    // which the opening has already placed): outside a workout the logged move of that number;
    // in a workout that move, else the move after the last logged one.
    void openAt(int64_t moveNum, bool isRoutineMoveNum);
    // Reads again whether the current move heads a superset or logs sets.
    void readSupset();

    int64_t prevInd() const;
    int64_t nextInd() const;
    // The name bar's entries: a single move or a whole superset each, moves without an exercise
    // skipped. The current entry's 1-based number and the entries starting before and after it.
    struct NameBarEntries {
        int64_t number = 0, prev = 0, next = 0;
    };
    NameBarEntries nameBarEntries() const;
    // The move's place in the routine day it follows; -1 when it follows none.
    int32_t indInRoutine(const WMove& move) const;

    // What each move's sets table last showed, kept with the resume string.
    std::vector<ELMoveState>& moveStates() { return moveStates_; }
    const std::vector<ELMoveState>& moveStates() const { return moveStates_; }
    void setMoveStates(std::vector<ELMoveState> states) { moveStates_ = std::move(states); }
    void makeStatesUpToInd(int64_t i);

    // The sets table's rows where the log stands.
    ExLogSetRows rows() const;
    std::vector<std::shared_ptr<WMove>> shownMoves() const { return rows().shownMoves(); }

  private:
    const std::shared_ptr<WMove>& moveAt(int64_t i) const;

    std::shared_ptr<CDay> day_;
    double logDate_ = 0;
    std::shared_ptr<CDay> cdRoutine_;
    std::shared_ptr<WMove> wmove_;
    int64_t moveInd_ = -1;
    int64_t setInd_ = -1;
    bool inWorkout_ = false;
    bool isSupset_ = false;
    bool isSets_ = false;
    SupsetMoveStats supsetStats_;
    std::vector<ELMoveState> moveStates_;
};
