#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/entities/WkUpdateItem.h"
#include "Platform/foundation/Time.h"

class CDay;
class Exercise;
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

    // The dialogs below are presented over `from` with `delegate` told of their close, and
    // answered so that the delegate tells them apart by pointer.
    // The log screen on the day's move at that index, editing the day in memory: nothing is
    // stored; the caller stores the day. Once the log times a move live (its stopwatch runs),
    // `keep` (when given) is called after each edit, so that the caller keeps the day as it goes.
    virtual std::shared_ptr<ui::ViewController> presentExLogForDay(ui::ViewController& from,
                                                                   std::shared_ptr<CDay> day,
                                                                   std::int64_t moveInd,
                                                                   std::function<void()> keep) = 0;
    // The settings of the superset headed by `sset` (a routine's with `isWk`); `closed` told
    // when they close.
    virtual void presentSSetSettings(ui::ViewController& from, WMove& sset, bool isWk,
                                     KVDialogClosed closed) = 0;
    // The MET activity chooser over the exercise's activities; the chosen one's code is read
    // with chosenMetCode when it closes with 0.
    virtual std::shared_ptr<KVMessageController> presentExCalories(
        ui::ViewController& from, std::shared_ptr<Exercise> exercise, std::int32_t metCode,
        double bdyWgtKg, double heightCm, std::int64_t age, std::int32_t gender, double speed,
        KVMessageDelegate* delegate) = 0;
    // The calories of a session's non-cardio time typed by hand (in the application's popover
    // on a tablet); the value is read with typedWkCalories when it closes with 0.
    virtual std::shared_ptr<KVMessageController> presentWkCalories(ui::ViewController& from,
                                                                   double value,
                                                                   KVMessageDelegate* delegate) = 0;
    // The code of the activity chosen in presentExCalories's dialog; none without a choice.
    virtual std::optional<std::int32_t> chosenMetCode(const KVMessageController& dialog) = 0;
    // The whole calories typed in presentWkCalories's dialog.
    virtual std::optional<std::int32_t> typedWkCalories(const KVMessageController& dialog) = 0;
    // Where the values of the day's move at that index come from when it is performed for the
    // first time, best first: `mvPlan`, the exercise's earlier logs, standard values.
    virtual std::vector<std::shared_ptr<WMove>> cdayDefValsToMoveInd(
        const CDay& day, std::int64_t moveInd, const std::shared_ptr<WMove>& mvPlan) = 0;
};
