/*
 * Builds the exercise log's screens and dialogs and puts each on the navigation path, the main
 * stack, a popover or the controller that asked for it. What a log follows is gathered first from
 * the shared routine and library state: followedRoutine takes the routine, and followedNow adds
 * the library's day, list place and exercise to it. wkListExsForDayInd writes that library state,
 * so it has to run before a log is opened for the day it selects. Dialogs get their listener
 * before they are presented, and callers read some results back by handing the dialog to
 * chosenMetCode or typedWkCalories.
 */
#include "Classes/exlog/ExlogScreenOpeners.h"

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMemoryWriter.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWorkoutClock.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/exlog/SSetSettingsController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/exlog/WkMoveController.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"

namespace {

// The list row of a move's exercise, from the library record or a list row.
std::shared_ptr<ExerciseHdr> exLogHdrOfEx(const KVEx& ex) {
    int32_t uid = 0, iso = 0, price = 0;
    // Uid, isometric type and price are known only to a list row; for any other KVEx they stay 0.
    if (const auto* row = dynamic_cast<const ExerciseHdr*>(&ex)) {
        uid = row->uid;
        iso = row->isoType;
        price = row->price;
    }
    return std::make_shared<ExerciseHdr>(ex.getIdn(), uid, ex.getName(), ex.getExType(), iso, price,
                                         0);
}

}  // namespace

ExlogScreenOpeners::ExlogScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                                       KVMessageDelegate* optionsDelegate)
    : ctx_(context), host_(host), optionsDelegate_(optionsDelegate) {}

// Only the routine is filled in here. Day, list place and added exercise keep the defaults of
// ExLogFollowed, which suits a log that doesn't come from the library's list.
ExLogFollowed ExlogScreenOpeners::followedRoutine(const KVScreenContext& context) {
    ExLogFollowed followed;
    followed.routine = context.open.routines.state().workout;
    return followed;
}

std::shared_ptr<Workout> ExlogScreenOpeners::rereadRoutine(const KVScreenContext& context) {
    // The reload has to come before the state is read, or the caller would get the routine with
    // its emptied days.
    if (!context.open.routines.reloadWkDaysIfNeeded()) return nullptr;
    return context.open.routines.state().workout;
}

std::shared_ptr<Exercise> ExlogScreenOpeners::libraryExercise(const KVScreenContext& context) {
    return context.open.exlib.state().exercise;
}

// A snapshot of the library's state at the time of the call: if the user later selects another day
// or exercise, the returned value doesn't follow. Build it right where the screen is made.
ExLogFollowed ExlogScreenOpeners::followedNow(const KVScreenContext& context, std::int32_t sdUid) {
    const ExlibState& exlib = context.open.exlib.state();
    ExLogFollowed followed = followedRoutine(context);
    followed.dayInd = exlib.exerciseWkDayInd;
    followed.sdUid = sdUid;
    followed.adding = exlib.exercise;
    followed.listInd = exlib.exHeaderInd;
    return followed;
}

std::optional<ExLogFollowed::RoutineDay> ExlogScreenOpeners::takeUpRoutineOfDay(
    const KVScreenContext& context, std::int32_t dayUid) {
    KVModel* kv = context.data.kv();
    // Without a database the number is 0 as well, so "no database" and "no routine owns this day"
    // take the same way out.
    const int wkIdn = kv ? kv->routines().wkIdnByDayUid(dayUid) : 0;
    if (wkIdn == 0) return std::nullopt;
    context.open.routines.loadWorkoutIfNeeded(wkIdn);
    // Read only after loadWorkoutIfNeeded, which may have changed the current routine. A failed
    // load shows up as a null workout.
    const auto& wk = context.open.routines.state().workout;
    if (!wk) return std::nullopt;
    // The index returned is the place in days with null entries counted: if the day sits third,
    // after a null one, the result is 2. Callers can thus index wk->days with it directly.
    for (size_t d = 0; d < wk->days.size(); ++d)
        if (wk->days[d] && wk->days[d]->uid == dayUid) {
            // The library's list walks the day, for the details page, from its start: a place
            // left from another list would choose the routine's move the next Log opens at.
            context.open.exlog.wkListExsForDayInd(static_cast<std::int64_t>(d));
            context.open.exlib.keepListInd(-1);
            return ExLogFollowed::RoutineDay{wk, static_cast<std::int64_t>(d)};
        }
    // The routine was loaded but holds no day with this uid. It stays the current one, and the
    // library's list is left as it was.
    return std::nullopt;
}

void ExlogScreenOpeners::showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay,
                                                   fnd::AbsTime schDate, std::int32_t sessionNum) {
    // While the screens are being restored this dialog is not brought back.
    if (ctx_.nav.restoringGUI()) return;
    // Date and locale are refreshed before the dialog is built, since its constructor may already
    // format with them.
    ctx_.data.refreshCurrentDateIfNeeded();
    ctx_.data.refreshLocaleIfNeeded();
    auto dialog = std::make_shared<ExLogOptionsController>(ctx_, schDay, schDate, sessionNum);
    dialog->setMessageDelegate(optionsDelegate_);
    // A pad shows the options in a popover, other devices over the main stack. With no main stack
    // nothing is shown.
    if (ctx_.ui.devPad())
        host_.presentInPopover(dialog);
    else if (auto* stack = host_.mainStack())
        stack->presentViewController(dialog, true);
}

void ExlogScreenOpeners::addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) {
    // Restoring needs the screen on the path at once, in its turn, so the timer is bypassed.
    if (host_.restoringScreens()) {
        nowAddExLogMoveForDate(date, sdUid);
        return;
    }
    // The pause lets the indicator show before the screen is built.
    ctx_.ui.showActIndWithOptions(1);
    // Fires once, after 0.05 seconds. The lambda captures a bare this, so the lifetime token is
    // handed over to tie the timer to this object; keep the two together.
    fnd::mainLoop().scheduleTimer(
        0.05, false, [this, date, sdUid](fnd::Timer&) { nowAddExLogMoveForDate(date, sdUid); },
        lifetime_.token());
}

void ExlogScreenOpeners::nowAddExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) {
    if (auto* stack = host_.mainStack()) stack->setNavigationBarHidden(false);
    ui::Application::shared().setStatusBarHidden(false);
    // Read when the screen is built, not when it was asked for: after the pause, the log follows
    // whatever routine and exercise are current by then.
    const ExlibState& exlib = ctx_.open.exlib.state();
    const RoutinesState& routines = ctx_.open.routines.state();
    const bool routine = routines.workout != nullptr;
    // List places count from 0 and move numbers from 1: place 2 opens move 3, and a place of -1
    // gives 0, the same number as a log without a routine.
    const std::int64_t moveNum = routine ? exlib.exHeaderInd + 1 : 0;
    auto screen = std::make_shared<ExLogMoveController>(
        ctx_, date, moveNum, routine, followedNow(ctx_, static_cast<std::int32_t>(sdUid)), "");
    // The new log goes on top when the path holds a single screen, which must stay to return to,
    // or when an exercise is being added from the library. Otherwise it takes the place of the top
    // screen.
    if (ctx_.nav.navPathCount() == 1 || exlib.exercise)
        ctx_.nav.addViewController(screen);
    else
        ctx_.nav.switchToViewController(screen);
}

void ExlogScreenOpeners::editExLog(fnd::AbsTime date, int moveNum, bool isRoutineMoveNum,
                                   const std::string& savedExs, bool switchView) {
    // followedNow is called without a uid here, so sdUid is 0: an edited log is tied to no
    // scheduled day.
    auto screen = std::make_shared<ExLogMoveController>(ctx_, date, moveNum, isRoutineMoveNum,
                                                        followedNow(ctx_), savedExs);
    if (switchView)
        ctx_.nav.switchToViewController(screen);
    else
        ctx_.nav.addViewController(screen);
}

void ExlogScreenOpeners::wkListExsForDayInd(std::int64_t dayInd) {
    // The day is selected even when the index turns out to match no day of the routine; the checks
    // below only decide what the list holds.
    ctx_.open.exlib.selectRoutineDay(dayInd);
    ExerciseHdrList list;
    const auto& wk = ctx_.open.routines.state().workout;
    if (wk && dayInd >= 0 && dayInd < static_cast<std::int64_t>(wk->days.size())) {
        const auto& day = wk->days[static_cast<size_t>(dayInd)];
        if (day && day->moves) {
            list.reserve(day->moves->size());
            // Moves without an exercise get no row, so the list can be shorter than the day.
            for (const auto& move : *day->moves)
                if (move->ex) list.push_back(exLogHdrOfEx(*move->ex));
        }
    }
    // Put even when empty, so that an unknown day or a missing routine clears the rows of the day
    // shown before.
    ctx_.open.exlib.putExHeaders(std::move(list));
}

void ExlogScreenOpeners::editWkMove(std::int64_t dayInd, std::int64_t moveInd, bool isTmp) {
    const auto& wk = ctx_.open.routines.state().workout;
    // Indexes are checked while still signed: cast to size_t first, -1 would become a huge number.
    // A place that doesn't exist opens nothing and reports nothing.
    if (!wk || dayInd < 0 || dayInd >= static_cast<std::int64_t>(wk->days.size())) return;
    const auto& day = wk->days[static_cast<size_t>(dayInd)];
    if (!day || !day->moves || moveInd < 0 ||
        moveInd >= static_cast<std::int64_t>(day->moves->size()))
        return;
    ctx_.nav.addViewController(
        std::make_shared<WkMoveController>(ctx_, followedRoutine(ctx_), dayInd, moveInd, isTmp));
}

std::vector<WkUpdateItem> ExlogScreenOpeners::wkUpdItemsForDay(const ELDay& day,
                                                               const CDay& cdRoutine) {
    // The routine is passed as a bare pointer, null when none is current; the callee only borrows
    // it for the call.
    return ExLogRoutineUpdate::wkUpdItemsForDay(day, cdRoutine,
                                                ctx_.open.routines.state().workout.get());
}

std::vector<std::shared_ptr<WMove>> ExlogScreenOpeners::cdayDefValsToMoveInd(
    const CDay& day, std::int64_t moveInd, const std::shared_ptr<WMove>& mvPlan) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return {};
    // Language 0 gives 0 and every other gives 1, the same choice as in cdayLoadDefValsToMoveInd.
    // Change both together, or the same day would get its defaults in different units.
    return ExLogDefaults(*kv, ctx_.data, ctx_.ui.lang() == 0 ? 0 : 1)
        .defValsToMoveInd(day, moveInd, mvPlan);
}

void ExlogScreenOpeners::cdayLoadDefValsToMoveInd(CDay& day, std::int64_t moveInd,
                                                  const std::shared_ptr<WMove>& mvPlan,
                                                  double bdyWgtKg, double heightCm) {
    KVModel* kv = ctx_.data.kv();
    // Without a database the day is left untouched; the caller isn't told.
    if (!kv) return;
    // As the log screen does: English speakers get imperial units.
    ExLogDefaults(*kv, ctx_.data, ctx_.ui.lang() == 0 ? 0 : 1)
        .loadDefValsToMoveInd(day, moveInd, mvPlan, bdyWgtKg, heightCm);
}

// Opens the log on a day held in memory instead of one read by date. Edits reach the caller
// through two callbacks given to the writer: one for each write, one for the start of a recording.
// An empty keep turns both into no-ops.
std::shared_ptr<ui::ViewController> ExlogScreenOpeners::presentExLogForDay(
    ui::ViewController& from, std::shared_ptr<CDay> day, std::int64_t moveInd,
    std::function<void()> keep) {
    // A move timed live (the stopwatch of a log without a date runs) or a sensor connected from
    // the log is a recording: from then on each edit goes to the owner's keeping, as a workout's
    // log stores each one, so that the program's end loses none of the run, nor the session
    // whose run is about to start.
    auto live = std::make_shared<bool>(false);
    // The flag is shared by both callbacks and lives on the heap because they outlast this call.
    // The application data is captured by reference and must outlive the screen.
    auto written = [&data = ctx_.data, live, keep] {
        if (!keep) return;
        if (!*live) {
            // Three things must hold: the slot has a timer, it was started, and its day key is
            // that of date 0. The last one tells this undated log's stopwatch from one running for
            // a dated log.
            const auto& t = data.prefsRef().timerInfo[ExLogTimers::kExSlot];
            *live = t && t->tmStart != 0 && t->getVarAtInd(0) == ExLogWorkoutClock::dayKey(0);
        }
        // Once set, the flag is never cleared, so edits made after the stopwatch stops are still
        // kept.
        if (*live) keep();
    };
    auto recording = [live, keep] {
        if (!keep) return;
        *live = true;
        // Kept at once, without waiting for the next edit: the session as it stands is stored
        // before the run begins.
        keep();
    };
    auto screen = std::make_shared<ExLogMoveController>(
        ctx_, std::move(day), moveInd,
        std::make_unique<ExLogMemoryWriter>(std::move(written), std::move(recording)),
        followedRoutine(ctx_));
    // The log is drawn over the window's background; presented, it hides the editor under it.
    screen->view().setBackgroundColor(ctx_.ui.clrBgnd());
    from.presentViewController(screen, true);
    return screen;
}

std::shared_ptr<KVMessageController> ExlogScreenOpeners::presentORMActForMove(
    ui::ViewController& from, std::shared_ptr<WMove> move, KVMessageDelegate* delegate) {
    // The dialog shares the move instead of copying it: OK can set ormact on this very object,
    // which the caller then sees through its own pointer.
    auto dialog = std::make_shared<ORMActController>(ctx_, std::move(move));
    dialog->setMessageDelegate(delegate);
    from.presentViewController(dialog, true);
    return dialog;
}

// Reports its close through a callback, not a delegate, and returns no dialog, so whatever the
// caller needs has to arrive with that call.
void ExlogScreenOpeners::presentSSetSettings(ui::ViewController& from, WMove& sset, bool isWk,
                                             KVDialogClosed closed) {
    auto dialog = std::make_shared<SSetSettingsController>(ctx_, sset, isWk);
    dialog->setClosed(std::move(closed));
    from.presentViewController(dialog, true);
}

std::shared_ptr<KVMessageController> ExlogScreenOpeners::presentExCalories(
    ui::ViewController& from, std::shared_ptr<Exercise> exercise, std::int32_t metCode,
    double bdyWgtKg, double heightCm, std::int64_t age, std::int32_t gender, double speed,
    KVMessageDelegate* delegate) {
    // The returned dialog is also the key to the result: the caller passes it to chosenMetCode.
    auto dialog = std::make_shared<ExCaloriesController>(ctx_, std::move(exercise), metCode,
                                                         bdyWgtKg, heightCm, age, gender, speed);
    dialog->setMessageDelegate(delegate);
    from.presentViewController(dialog, true);
    return dialog;
}

std::shared_ptr<KVMessageController> ExlogScreenOpeners::presentWkCalories(
    ui::ViewController& from, double value, KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<WkCaloriesController>(ctx_, value);
    dialog->setMessageDelegate(delegate);
    // A popover needs a view to point at, so even a pad falls back to a plain presentation while
    // the caller's view isn't loaded.
    if (!ctx_.ui.devPad() || !from.isViewLoaded()) {
        from.presentViewController(dialog, true);
        return dialog;
    }
    auto& popover = host_.popoverWith(dialog);
    auto& view = from.view();
    // The anchor is a strip one point high along the view's top edge; with the arrow up, the
    // popover hangs below it, centred on the width.
    popover.presentPopoverFromRect({0, 0, view.bounds().width, 1}, view, ui::PopoverView::ArrowUp,
                                   true);
    popover.setPopoverContentSize({320, 640});
    return dialog;
}

std::optional<std::int32_t> ExlogScreenOpeners::chosenMetCode(const KVMessageController& dialog) {
    // The dialog's type is checked because delegates receive plain KVMessageControllers. Another
    // kind of dialog and a chooser without a choice both give none.
    const auto* chooser = dynamic_cast<const ExCaloriesController*>(&dialog);
    if (!chooser || !chooser->selectedMet()) return std::nullopt;
    return chooser->selectedMet()->code;
}

std::optional<std::int32_t> ExlogScreenOpeners::typedWkCalories(const KVMessageController& dialog) {
    const auto* typed = dynamic_cast<const WkCaloriesController*>(&dialog);
    // None means only that this is another kind of dialog; how it was closed isn't looked at, so
    // the caller must check the result first.
    if (!typed) return std::nullopt;
    return typed->value();
}
