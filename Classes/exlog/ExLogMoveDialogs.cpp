/*
 * Opens the dialogs about a move or the whole workout and carries their results back. The open
 * methods save pending edits, build a dialog from the session's data and pass it to present; the
 * result arrives later in didClose, which knows a dialog by its class. A result of 0 lets
 * ExLogMoveActions or the note editing apply the change, after which the page is drawn again.
 * Between opening and closing, metForWorkout_ remembers whom the calorie dialog was opened for,
 * because one class serves both a move and the workout.
 */
#include "Classes/exlog/ExLogMoveDialogs.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogEndPageButtons.h"
#include "Classes/exlog/ExLogExEdited.h"
#include "Classes/exlog/ExLogExPicking.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogMoveSettingsController.h"
#include "Classes/exlog/ExLogNoteEditing.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/exlog/SupsetUnitsController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/ViewController.h"

ExLogMoveDialogs::ExLogMoveDialogs(const KVScreenContext& context, ExLogSession& session,
                                   ExLogHistory& history, ExLogMoveActions& actions, Screen screen)
    : ctx_(context),
      session_(session),
      history_(history),
      actions_(actions),
      screen_(std::move(screen)) {}

ExLogMoveDialogs::~ExLogMoveDialogs() = default;

// The delegate is set before the dialog shows, so that its closing reaches the page. A popover
// needs a tablet and an owner already in a window to point into; otherwise the dialog is presented
// over the owner.
void ExLogMoveDialogs::present(const std::shared_ptr<KVMessageController>& dialog,
                               gfx::Size popoverSize) {
    ui::ViewController& owner = *screen_.owner;
    dialog->setMessageDelegate(screen_.dialogs);
    if (!ctx_.ui.devPad() || !owner.isViewLoaded() || !owner.view().window()) {
        owner.presentViewController(dialog, true);
        return;
    }
    // One popover is held at a time, so an earlier one is dismissed first.
    dropPopover();
    popover_ = std::make_unique<ui::PopoverController>(dialog);
    popover_->setPopoverContentSize(popoverSize);
    // The arrow points at a spot of one point at the top middle: a width of 1133 gives 566.5, cut
    // to 566.
    popover_->presentPopoverFromRect({std::trunc(owner.view().bounds().width / 2), 0, 1, 1},
                                     owner.view(), ui::PopoverView::ArrowUp, true);
}

// Compared by address, so the closing of another dialog leaves the shown popover alone.
void ExLogMoveDialogs::dropPopoverOf(const KVMessageController& dialog) {
    if (popover_ && popover_->contentViewController() == &dialog) dropPopover();
}

// popover_ is emptied at once, but the empty task keeps the old controller alive until the main
// loop's next turn. The call can come from the popover's own dialog while it closes, and
// destroying it there would pull it away under the running code. The task carries no life token,
// so it doesn't depend on this object.
void ExLogMoveDialogs::dropPopover() {
    if (!popover_) return;
    std::shared_ptr<ui::PopoverController> old = std::move(popover_);
    if (old->isPopoverVisible()) old->dismissPopoverAnimated(true);
    fnd::mainLoop().performAfter(0, [old] {});
}

void ExLogMoveDialogs::openMoveSettings() {
    const auto& m = session_.wmove();
    if (!m) return;
    // Saved first, so that the dialog starts from the values just typed.
    screen_.page->saveEdits();
    KVModel* kv = ctx_.data.kv();
    const double today = kv ? kv->tdDate() : 0;
    std::map<int, ExLogMoveSettingsLogic::MoveList> history;
    std::vector<DatedVals> actOrms;
    // History is kept by exercise and skips moves without one, while actOrms gets an entry for
    // each shown move, in their order. With three moves, the second lacking an exercise, actOrms
    // still has three entries.
    for (const auto& move : actions_.shownMoves()) {
        if (move->ex)
            if (auto h = history_.forEx(move->ex, session_.isSupset()))
                history[move->ex->getIdn()] = *h;
        actOrms.push_back(history_.actOrmForMove(*move, today));
    }
    ExLogMoveSettingsLogic logic(
        session_.cday(), m, std::move(history), std::move(actOrms),
        [this](double date) { return session_.person().bdyWgtForDate(date); },
        session_.person().ormMaxReps(), session_.inWorkout());
    // A layout without a name label gives the dialog an empty name.
    auto dialog = std::make_shared<ExLogMoveSettingsController>(
        ctx_, screen_.page->nameLabel() ? screen_.page->nameLabel()->text() : std::string(),
        std::move(logic));
    present(dialog);
}

// Moves without an exercise are left out. The dialog shares the move objects, and afterSupsetUnits
// is later called without any value from it.
void ExLogMoveDialogs::openSupsetUnits() {
    if (!session_.isSupset()) return;
    screen_.page->saveEdits();
    std::vector<std::shared_ptr<WMove>> moves;
    for (const auto& m : actions_.shownMoves())
        if (m->ex) moves.push_back(m);
    auto dialog = std::make_shared<SupsetUnitsController>(ctx_, std::move(moves));
    present(dialog);
}

void ExLogMoveDialogs::openMoveMet() {
    const auto& m = session_.wmove();
    if (!m || !m->ex) return;
    screen_.page->saveEdits();
    // Weight, height and age are those of the move's own date; a date of 0 means it has none, and
    // the session's date is used.
    const auto p = session_.person().personOnDate(m->date != 0 ? m->date : session_.dtPerformed());
    auto ex = std::dynamic_pointer_cast<Exercise>(m->ex);
    // The list is read once and stays on the exercise, so opening the dialog again needs no second
    // lookup.
    if (ex && !ex->metItems)
        if (KVModel* kv = ctx_.data.kv())
            ex->metItems = kv->exercises().exMetItemsForCodes(ex->metCodes, true);
    metForWorkout_ = false;
    auto dialog = std::make_shared<ExCaloriesController>(
        ctx_, ex, m->metItem ? m->metItem->code : 0, p.weightKg, p.heightCm, p.age, p.gender,
        m->speedKmH());
    present(dialog);
}

// Button 0 opens the typed calories and button 6 the workout's list; another button makes no
// dialog, and nothing is presented.
void ExLogMoveDialogs::wkCaloriesChoice(int64_t button) {
    CDay* day = session_.cday();
    if (!day) return;
    std::shared_ptr<KVMessageController> dialog;
    if (button == 0) {
        // Called before calOther is read, so the dialog starts from what this call leaves there.
        actions_.startTypedWkCalories();
        dialog = std::make_shared<WkCaloriesController>(ctx_, session_.wkHeader().calOther);
    } else if (button == 6) {
        const double date = session_.wmove() && session_.wmove()->date != 0
                                ? session_.wmove()->date
                                : session_.dtPerformed();
        const auto p = session_.person().personOnDate(date);
        // Set here and cleared in openMoveMet, so the closing dialog's choice goes to the day and
        // not to the shown move.
        metForWorkout_ = true;
        dialog = std::make_shared<ExCaloriesController>(
            ctx_, ExLogMoveActions::workoutMetExercise(ctx_.data.kv()), day->metCode, p.weightKg,
            p.heightCm, p.age, p.gender, 0);
    }
    if (!dialog) return;
    present(dialog);
}

// Returns true for a dialog of its own even when the result isn't 0, so that nobody else is asked
// about it.
bool ExLogMoveDialogs::moveDialogDidClose(KVMessageController& dialog) {
    if (dynamic_cast<SupsetUnitsController*>(&dialog)) {
        if (dialog.messageResult() == 0) {
            actions_.afterSupsetUnits();
            screen_.page->showMove();
        }
        return true;
    }
    if (auto* settings = dynamic_cast<ExLogMoveSettingsController*>(&dialog)) {
        if (dialog.messageResult() != 0) return true;
        // The changed settings are applied and shown before the follow-up, which then works on the
        // new values.
        actions_.afterMoveSettings();
        screen_.page->showMove();
        const auto& logic = settings->logic();
        switch (logic.code()) {
            case ExLogMoveSettingsLogic::kInsert:
                screen_.page->picking().insert();
                break;
            case ExLogMoveSettingsLogic::kReplace:
                screen_.page->picking().replaceShown();
                break;
            case ExLogMoveSettingsLogic::kFinish:
                screen_.page->saveEdits();
                // Move indexes start at 0, so the count is one past the last: with 5 moves, 0 to
                // 4, this goes to 5, the end page.
                session_.doGotoMove(session_.moveCount());
                screen_.page->showMove();
                break;
            case ExLogMoveSettingsLogic::kActual: {
                // Opens a second dialog while the first is closing; its own result comes back
                // through the ORMActController branch below.
                present(std::make_shared<ORMActController>(ctx_, logic.wmove()));
                break;
            }
            default:
                break;
        }
        return true;
    }
    if (dynamic_cast<ORMActController*>(&dialog)) {
        if (dialog.messageResult() == 0) screen_.page->showMove();
        return true;
    }
    if (auto* met = dynamic_cast<ExCaloriesController*>(&dialog)) {
        if (dialog.messageResult() != 0) return true;
        if (metForWorkout_)
            actions_.afterWorkoutMet(met->selectedMet());
        else
            actions_.afterMoveMet(met->selectedMet());
        screen_.page->showMove();
        return true;
    }
    if (auto* cal = dynamic_cast<WkCaloriesController*>(&dialog)) {
        if (dialog.messageResult() == 0) {
            actions_.afterWkCalories(cal->value());
            screen_.page->showMove();
        }
        return true;
    }
    return false;
}

// A negative button changes nothing. Button 0 and the "more" button open a dialog, while the
// others set the workout's MET directly if a code belongs to them.
void ExLogMoveDialogs::wkCaloriesAnswer(std::int64_t b) {
    if (b < 0) return;
    if (b == 0 || b == ExLogButtonRules::kMoreButton) {
        wkCaloriesChoice(b);
        return;
    }
    if (auto code = ExLogButtonRules::metCodeForButton(b)) {
        // Just the code is filled in, and the item lives until this call ends, so afterWorkoutMet
        // must not keep the pointer.
        MetItem chosen;
        chosen.code = *code;
        actions_.afterWorkoutMet(&chosen);
        screen_.page->showMove();
    }
}

// The result of the note editor; false for a dialog of another kind.
bool ExLogMoveDialogs::didClose(KVMessageController& dialog) {
    if (moveDialogDidClose(dialog)) return true;
    if (auto* editor = dynamic_cast<TextEditController*>(&dialog)) {
        // The test is for a text being there at all; one that is there but empty still goes to the
        // store.
        if (dialog.messageResult() == 0 && editor->text()) {
            ExLogNoteEditing(ctx_, session_)
                .store(*editor->text(), screen_.page->pane().reminderSelected());
            screen_.page->pane().showNotesAgain();
        }
        return true;
    }
    return false;
}

void ExLogMoveDialogs::updateClosed(std::int32_t result) {
    if (result == 0) afterRoutineUpdate();
}

// Result 3 asks for the exercise editor. The short wait lets the details screen finish closing
// before another is presented, and the token drops the task if this object goes first.
void ExLogMoveDialogs::exDetailsClosed(std::int32_t result) {
    if (result != 3) return;
    fnd::mainLoop().performAfter(
        0.05,
        [this] {
            ctx_.open.exlib.presentExEditor(*screen_.owner,
                                            [this](std::int32_t) { exEditorClosed(); });
        },
        life_.token());
}

// Runs however the editor was closed, as its result is ignored. If no routine can be read again,
// the followed one stays and the page is just redrawn.
void ExLogMoveDialogs::exEditorClosed() {
    auto& followed = session_.followed();
    if (auto reread = ExlogScreenOpeners::rereadRoutine(ctx_)) {
        followed.routine = std::move(reread);
        if (session_.position().cdRoutine() && session_.cday()) {
            // Asked of the routine replaced above; if it no longer has the day, the earlier
            // routine day stays and is the one followed below.
            if (auto day = followed.routineDay()) session_.position().setCdRoutine(std::move(day));
            ExLogExEdited::follow(*session_.cday(), session_.position().cdRoutine().get(),
                                  ExlogScreenOpeners::libraryExercise(ctx_));
        }
    }
    screen_.page->showMove();
}

// The routine day the log follows was just changed: the session's logged day, as the log holds
// it, is merged again with it, ending on the end page, and the proposals are made afresh.
void ExLogMoveDialogs::afterRoutineUpdate() {
    if (!session_.elDay()) return;
    // Saved before the log is read, so that the merge includes the edits still pending.
    screen_.page->saveEdits();
    KVModel* kv = ctx_.data.kv();
    auto logged = kv ? kv->log().exlogELDay(session_.dtPerformed(), nullptr) : nullptr;
    // With no model or no logged day, an empty day is merged, so the routine's moves still appear.
    if (!logged) logged = std::make_shared<ELDay>();
    // No routine move has this index: the merge ends on the end page.
    session_.mixLog(*logged, 999);
    screen_.page->showMove();
    screen_.page->endPageButtons().refreshUpdate();
}
