/*
 * Opens the screens for logging exercises, for editing a routine's moves and for choosing
 * calories. Log and routine screens go onto the navigation stack, while the dialogs are presented
 * over the screen that asks and returned to it, with the message delegate set before they appear.
 * chosenMetCode and typedWkCalories turn such a dialog back into its result. The current routine,
 * exercise and day index are shared through state_.
 */
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMemoryWriter.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "Classes/exlog/SSetSettingsController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/exlog/WkMoveController.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"

namespace {

// The list row of a move's exercise, from the library record or a list row.
std::shared_ptr<ExerciseHdr> exLogHdrOfEx(const KVEx& ex) {
    // These three fields are not read through the base class, so each known kind is tried in turn.
    // For another kind they stay 0, while the id, name and type are still filled in.
    int32_t uid = 0, iso = 0, price = 0;
    if (const auto* full = dynamic_cast<const Exercise*>(&ex)) {
        uid = full->uid;
        iso = full->isoType;
        price = full->price;
    } else if (const auto* row = dynamic_cast<const ExerciseHdr*>(&ex)) {
        uid = row->uid;
        iso = row->isoType;
        price = row->price;
    }
    return std::make_shared<ExerciseHdr>(ex.getIdn(), uid, ex.getName(), ex.getExType(), iso, price,
                                         0);
}

}  // namespace

// The uid is kept in state_ because nowAddExLogMoveForDate reads it from there, perhaps only after
// the pause. When viewControllers_ is set there is no pause, and the screen opens within this
// call.
void MyApp::addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) {
    state_.sdUid = sdUid;
    if (viewControllers_) {
        nowAddExLogMoveForDate(date);
        return;
    }
    // The pause lets the indicator show before the screen is built.
    showActIndWithOptions(1);
    // The lifetime token goes with the timer because its callback uses this object.
    fnd::mainLoop().scheduleTimer(
        0.05, false, [this, date](fnd::Timer&) { nowAddExLogMoveForDate(date); },
        lifetime_.token());
}

void MyApp::nowAddExLogMoveForDate(fnd::AbsTime date) {
    if (navController_) navController_->setNavigationBarHidden(false);
    ui::Application::shared().setStatusBarHidden(false);
    const bool routine = state_.workout != nullptr;
    // With a routine open, the move number is one past the index of the current exercise: index 2
    // gives move 3. Without a routine it is 0, and the routine flag passed beside it is false.
    const std::int64_t moveNum = routine ? state_.exHeaderInd + 1 : 0;
    auto screen = std::make_shared<ExLogMoveController>(
        screenContext(), date, moveNum, routine, static_cast<std::int32_t>(state_.sdUid), "");
    // The screen is added on top when the stack holds a single screen or an exercise is current;
    // in other cases it is switched to.
    if (navPathCount() == 1 || state_.exercise)
        addViewController(screen);
    else
        switchToViewController(screen);
}

// Unlike a new entry, an edited one passes 0 as the uid and leaves state_ untouched. The saved
// exercises are handed to the screen as they came.
void MyApp::editExLog(fnd::AbsTime date, int moveNum, bool isRoutineMoveNum,
                      const std::string& savedExs, bool switchView) {
    auto screen = std::make_shared<ExLogMoveController>(screenContext(), date, moveNum,
                                                        isRoutineMoveNum, 0, savedExs);
    if (switchView)
        switchToViewController(screen);
    else
        addViewController(screen);
}

// Makes the exercises of one routine day the current list. The list is replaced by an empty one
// before the checks, so a missing routine or a bad index leaves it empty and not filled from an
// earlier day. The day index is stored even then.
void MyApp::wkListExsForDayInd(std::int64_t dayInd) {
    state_.exerciseWkDayInd = dayInd;
    auto& list = state_.exHeaders.emplace();
    const auto& wk = state_.workout;
    if (!wk || dayInd < 0 || dayInd >= static_cast<std::int64_t>(wk->days.size())) return;
    const auto& day = wk->days[static_cast<size_t>(dayInd)];
    if (!day || !day->moves) return;
    list.reserve(day->moves->size());
    // Moves without an exercise are left out, so a place in the list is not always the move's
    // place in the day: with moves A, none and B, B is 1 in the list but 2 in the day.
    for (const auto& move : *day->moves)
        if (move->ex) list.push_back(exLogHdrOfEx(*move->ex));
}

// Both indexes count from 0 and are checked before the screen is made: a day with 4 moves accepts
// 0 to 3. Anything else opens nothing.
void MyApp::editWkMove(std::int64_t dayInd, std::int64_t moveInd, bool isTmp) {
    const auto& wk = state_.workout;
    if (!wk || dayInd < 0 || dayInd >= static_cast<std::int64_t>(wk->days.size())) return;
    const auto& day = wk->days[static_cast<size_t>(dayInd)];
    if (!day || !day->moves || moveInd < 0 ||
        moveInd >= static_cast<std::int64_t>(day->moves->size()))
        return;
    addViewController(std::make_shared<WkMoveController>(screenContext(), dayInd, moveInd, isTmp));
}

std::vector<WkUpdateItem> MyApp::wkUpdItemsForDay(const ELDay& day, const CDay& cdRoutine) {
    return ExLogRoutineUpdate::wkUpdItemsForDay(day, cdRoutine, state_.workout.get());
}

// Opens the log on a day object handed in by the caller, with an ExLogMemoryWriter of its own,
// where the other log screens here are given a date.
std::shared_ptr<ui::ViewController> MyApp::presentExLogForDay(ui::ViewController& from,
                                                              std::shared_ptr<CDay> day,
                                                              std::int64_t moveInd) {
    auto screen = std::make_shared<ExLogMoveController>(screenContext(), std::move(day), moveInd,
                                                        std::make_unique<ExLogMemoryWriter>());
    // The log is drawn over the window's background; presented, it hides the editor under it.
    screen->view().setBackgroundColor(clrBgnd());
    from.presentViewController(screen, true);
    return screen;
}

std::shared_ptr<KVMessageController> MyApp::presentSSetSettings(ui::ViewController& from,
                                                                WMove& sset, bool isWk,
                                                                KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<SSetSettingsController>(screenContext(), sset, isWk);
    // Set before presenting, so that a message sent while the dialog comes up already has a
    // receiver.
    dialog->setMessageDelegate(delegate);
    from.presentViewController(dialog, true);
    return dialog;
}

std::shared_ptr<KVMessageController> MyApp::presentExCalories(ui::ViewController& from,
                                                              std::shared_ptr<Exercise> exercise,
                                                              std::int32_t metCode, double bdyWgtKg,
                                                              double heightCm, std::int64_t age,
                                                              std::int32_t gender, double speed,
                                                              KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<ExCaloriesController>(
        screenContext(), std::move(exercise), metCode, bdyWgtKg, heightCm, age, gender, speed);
    dialog->setMessageDelegate(delegate);
    from.presentViewController(dialog, true);
    return dialog;
}

std::shared_ptr<KVMessageController> MyApp::presentWkCalories(ui::ViewController& from,
                                                              double value,
                                                              KVMessageDelegate* delegate) {
    auto dialog = std::make_shared<WkCaloriesController>(screenContext(), value);
    dialog->setMessageDelegate(delegate);
    // The popover needs a loaded view to point at, so an asking screen without one gets the plain
    // presentation even on a pad.
    if (!devPad_ || !from.isViewLoaded()) {
        from.presentViewController(dialog, true);
        return dialog;
    }
    createPopoverIfNeededWithContent(dialog);
    auto& view = from.view();
    // The anchor is a strip one point high along the top of the asking view, and the arrow points
    // up at it, so the dialog hangs below that edge.
    popover_->presentPopoverFromRect({0, 0, view.bounds().width, 1}, view, ui::PopoverView::ArrowUp,
                                     true);
    popover_->setPopoverContentSize({320, 640});
    return dialog;
}

// No value comes back in two cases: the dialog is not an ExCaloriesController, or nothing is
// selected in it. The caller need not know which dialog it holds.
std::optional<std::int32_t> MyApp::chosenMetCode(const KVMessageController& dialog) {
    const auto* chooser = dynamic_cast<const ExCaloriesController*>(&dialog);
    if (!chooser || !chooser->selectedMet()) return std::nullopt;
    return chooser->selectedMet()->code;
}

// Another kind of dialog gives no value; a WkCaloriesController gives its own value unchanged.
std::optional<std::int32_t> MyApp::typedWkCalories(const KVMessageController& dialog) {
    const auto* typed = dynamic_cast<const WkCaloriesController*>(&dialog);
    if (!typed) return std::nullopt;
    return typed->value();
}
