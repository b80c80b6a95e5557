#pragma once

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/exlog/ExLogFollowed.h"
#include "Platform/foundation/Lifetime.h"

class KVOpenerHost;

// Opens the exercise log's screens for the other screens: the start-of-log options, the log of
// a session (new, stored or in memory), a routine's move, and the log's dialogs (one-rep max,
// superset settings, calories); and answers the log's rules the routines and history ask for.
class ExlogScreenOpeners final : public ExlogOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `optionsDelegate` hears the close of the start-of-log options.
    ExlogScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                       KVMessageDelegate* optionsDelegate);

    // What a log of a date opened now follows: the current routine and its day the library's
    // list holds, and the library's current exercise (to add).
    static ExLogFollowed followedNow(const KVScreenContext& context, std::int32_t sdUid = 0);
    // What a log of a day being edited follows: the current routine.
    static ExLogFollowed followedRoutine(const KVScreenContext& context);

    // ---- What an open log asks of the routines and the library later
    // The routine owning a logged day, by the day's uid: the routines take it up and the
    // library's list walks the day (for the details page). None when no routine owns it.
    static std::optional<ExLogFollowed::RoutineDay> takeUpRoutineOfDay(
        const KVScreenContext& context, std::int32_t dayUid);
    // An edit of the exercises can empty the routine's days; the routines then read it again as
    // a new routine. This reads it if so: the routine read again, null when it needed no reading.
    static std::shared_ptr<Workout> rereadRoutine(const KVScreenContext& context);
    // The exercise the library's details page and editor show; null for none.
    static std::shared_ptr<Exercise> libraryExercise(const KVScreenContext& context);

    void showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay, fnd::AbsTime schDate,
                                   std::int32_t sessionNum) override;
    void addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) override;
    void wkListExsForDayInd(std::int64_t dayInd) override;
    void cdayLoadDefValsToMoveInd(CDay& day, std::int64_t moveInd,
                                  const std::shared_ptr<WMove>& mvPlan, double bdyWgtKg,
                                  double heightCm) override;
    // Pushed, or in place of the top screen.
    void editExLog(fnd::AbsTime date, int moveNum, bool isRoutineMoveNum,
                   const std::string& savedExs, bool switchView) override;
    void editWkMove(std::int64_t dayInd, std::int64_t moveInd, bool isTmp) override;
    std::shared_ptr<KVMessageController> presentORMActForMove(ui::ViewController& from,
                                                              std::shared_ptr<WMove> move,
                                                              KVMessageDelegate* delegate) override;
    std::vector<WkUpdateItem> wkUpdItemsForDay(const ELDay& day, const CDay& cdRoutine) override;
    std::shared_ptr<ui::ViewController> presentExLogForDay(ui::ViewController& from,
                                                           std::shared_ptr<CDay> day,
                                                           std::int64_t moveInd,
                                                           std::function<void()> keep) override;
    void presentSSetSettings(ui::ViewController& from, WMove& sset, bool isWk,
                             KVDialogClosed closed) override;
    std::shared_ptr<KVMessageController> presentExCalories(ui::ViewController& from,
                                                           std::shared_ptr<Exercise> exercise,
                                                           std::int32_t metCode, double bdyWgtKg,
                                                           double heightCm, std::int64_t age,
                                                           std::int32_t gender, double speed,
                                                           KVMessageDelegate* delegate) override;
    std::shared_ptr<KVMessageController> presentWkCalories(ui::ViewController& from, double value,
                                                           KVMessageDelegate* delegate) override;
    std::optional<std::int32_t> chosenMetCode(const KVMessageController& dialog) override;
    std::optional<std::int32_t> typedWkCalories(const KVMessageController& dialog) override;
    std::vector<std::shared_ptr<WMove>> cdayDefValsToMoveInd(
        const CDay& day, std::int64_t moveInd, const std::shared_ptr<WMove>& mvPlan) override;

  private:
    // Makes and shows the log screen of a new session (the deferred half of addExLogMoveForDate).
    void nowAddExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid);

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    KVMessageDelegate* optionsDelegate_;
    fnd::Lifetime lifetime_;
};
