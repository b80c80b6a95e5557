#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/exlog/ELMoveState.h"

class CDay;
class ELDay;
class KVModel;
class WMove;

// How the log of a date and the routine day it follows become the day the log screen shows: the
// logged moves first, each tied to its planned move, then the routine's moves not logged yet; or
// the same day rebuilt from the resume string the screen left when the program went.
class ExLogRoutineMerge {
  public:
    // The log's date, the schedule day it is logged for (0 none), this device, and the routine
    // day followed (none outside a workout).
    ExLogRoutineMerge(double date, int32_t sdUid, int32_t deviceUid, std::shared_ptr<CDay> routine)
        : date_(date), sdUid_(sdUid), deviceUid_(deviceUid), routine_(std::move(routine)) {}

    struct Result {
        std::shared_ptr<ELDay> day;
        // The position: the move and set index, and whether that move becomes the current one
        // (else there is none, as on the workout's start and end pages).
        int64_t moveInd = -1;
        int64_t setInd = -1;
        bool current = false;
        // The changed fields of each restored move, in day order.
        std::vector<ELMoveState> states;

        void makeCurrent(int64_t i) {
            moveInd = i;
            setInd = 0;
            current = true;
        }
    };

    // A routine superset that a logged superset of the same number does not match (another
    // exercise at one of its places) takes a number above every logged one.
    static void keepSupsetsApart(CDay& routine, const ELDay& loaded);
    // The logged day with the routine's moves merged in; `routineInd` is the routine move asked
    // for (-1 none).
    Result mix(const ELDay& loaded, int64_t routineInd) const;
    // The day the resume string's moves name: "idn^num^routine index^changed fields", comma
    // separated; a logged move is read back, a planned one made anew.
    Result restore(KVModel* kv, const std::string& savedExs, int64_t routineInd) const;

  private:
    static bool sameEx(const WMove& a, const WMove& b);

    double date_;
    int32_t sdUid_;
    int32_t deviceUid_;
    std::shared_ptr<CDay> routine_;
};
