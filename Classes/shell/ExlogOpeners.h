#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/WkUpdateItem.h"
#include "Platform/foundation/Time.h"

class CDay;
class KVMessageController;
class KVMessageDelegate;
class ELDay;
class SchDay;
class WMove;
namespace ui {
class ViewController;
}

// The screens of the exercise log that other screens open.
class ExlogOpeners {
  public:
    virtual ~ExlogOpeners() = default;
    // The start-of-log options; the schedule day may be null.
    virtual void showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay,
                                           fnd::AbsTime schDate, std::int32_t sessionNum) = 0;
    virtual void addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) = 0;
    // The current routine's day of that index becomes the day being logged.
    virtual void wkListExsForDayInd(std::int64_t dayInd) = 0;
    // Fills the planned values of the day's move at that index from `mvPlan`, else from its
    // exercise's logged history up to the move's date, for that body weight and height.
    virtual void cdayLoadDefValsToMoveInd(CDay& day, std::int64_t moveInd,
                                          const std::shared_ptr<WMove>& mvPlan, double bdyWgtKg,
                                          double heightCm) = 0;
    // The log of the date at that move; `savedExs` the moves saved when it was left.
    virtual void editExLog(fnd::AbsTime date, int moveNum, bool isRoutineMoveNum,
                           const std::string& savedExs, bool switchView) = 0;
    // A move of the current routine's day in the log screen, written to the routine (to the
    // routine editor's edit copy with `isTmp`); nothing without that day and move.
    virtual void editWkMove(std::int64_t dayInd, std::int64_t moveInd, bool isTmp) = 0;
    // The actual one-repetition maximum of the move's days, presented over `from`; answers the
    // dialog, whose close the delegate hears.
    virtual std::shared_ptr<KVMessageController> presentORMActForMove(
        ui::ViewController& from, std::shared_ptr<WMove> move, KVMessageDelegate* delegate) = 0;
    // What the logged day, its moves linked to the planned ones, changed against the current
    // routine's day it followed: the proposals to update the routine, none when they agree.
    virtual std::vector<WkUpdateItem> wkUpdItemsForDay(const ELDay& day, const CDay& cdRoutine) = 0;
};
