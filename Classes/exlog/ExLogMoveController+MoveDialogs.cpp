/*
 * Opens the dialogs that belong to the shown move or the whole workout, and applies their results
 * once they close. Each opener first finishes open editing where a move's values are involved,
 * gathers what the dialog needs from the session, and hands it to presentMoveDialog, which picks a
 * popover or a full screen. When the dialog closes, moveDialogDidClose recognises it by its class,
 * lets the move actions store the result and redraws the log. The calories dialog serves both a
 * move and the workout, so metForWorkout_ carries which one was meant from opening to closing.
 */
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExCaloriesController.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogMoveSettingsController.h"
#include "Classes/exlog/ORMActController.h"
#include "Classes/exlog/SupsetUnitsController.h"
#include "Classes/exlog/WkCaloriesController.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"

void ExLogMoveController::presentMoveDialog(const std::shared_ptr<KVMessageController>& dialog,
                                           gfx::Size popoverSize) {
    dialog->setMessageDelegate(this);
    // A popover needs a tablet and a view that is already in a window to point at; in all other
    // cases the dialog is presented over the screen.
    if (!ctx_.ui.devPad() || !isViewLoaded() || !view().window()) {
        presentViewController(dialog, true);
        return;
    }
    // Only one popover is held at a time, so an earlier one is dismissed before popover_ is
    // replaced.
    dropMoveDialogPopover();
    popover_ = std::make_unique<ui::PopoverController>(dialog);
    popover_->setPopoverContentSize(popoverSize);
    // The arrow points at a one-point square in the middle of the top edge; a view 1025 wide gives
    // x = 512 after truncation.
    popover_->presentPopoverFromRect({std::trunc(view().bounds().width / 2), 0, 1, 1}, view(),
                                     ui::PopoverView::ArrowUp, true);
}

void ExLogMoveController::dropMoveDialogPopover() {
    if (!popover_) return;
    // popover_ is emptied before the dismissal, so a call back into this method during it finds
    // nothing left to do.
    std::shared_ptr<ui::PopoverController> old = std::move(popover_);
    if (old->isPopoverVisible()) old->dismissPopoverAnimated(true);
    // This method can run inside a callback from the popover's own dialog. The empty delayed call
    // holds the last reference until the next turn of the run loop, so neither is destroyed while
    // its code is still running.
    fnd::mainLoop().performAfter(0, [old] {});
}

ExLogMoveActions& ExLogMoveController::moveActions() {
    if (!moveActions_) moveActions_ = std::make_unique<ExLogMoveActions>(ctx_, *session_);
    return *moveActions_;
}

void ExLogMoveController::openMoveSettings() {
    const auto& m = session_->wmove();
    if (!m) return;
    // Open edits are finished first, so the dialog starts from the values the move really holds.
    saveOrCancelAndUnscroll();
    KVModel* kv = ctx_.data.kv();
    const double today = kv ? kv->tdDate() : 0;
    std::map<int, ExLogMoveSettingsLogic::MoveList> history;
    std::vector<DatedVals> actOrms;
    for (const auto& move : moveActions().shownMoves()) {
        // Histories are keyed by exercise, so two moves of the same exercise share one entry; a
        // move without an exercise or a history adds none.
        if (move->ex)
            if (auto h = moveHistory().forEx(move->ex, session_->isSupset()))
                history[move->ex->getIdn()] = *h;
        // One entry is added for every shown move, even without an exercise, which keeps this list
        // in step with the order of the shown moves.
        actOrms.push_back(moveHistory().actOrmForMove(*move, today));
    }
    ExLogMoveSettingsLogic logic(
        session_->cday(), m, std::move(history), std::move(actOrms),
        [this](double date) { return session_->bdyWgtForDate(date); }, session_->inWorkout());
    auto dialog = std::make_shared<ExLogMoveSettingsController>(
        ctx_, lblExName ? lblExName->text() : std::string(), std::move(logic));
    presentMoveDialog(dialog);
}

void ExLogMoveController::openSupsetUnits() {
    if (!session_->isSupset()) return;
    saveOrCancelAndUnscroll();
    std::vector<std::shared_ptr<WMove>> moves;
    // Moves without an exercise are left out.
    for (const auto& m : moveActions().shownMoves())
        if (m->ex) moves.push_back(m);
    auto dialog = std::make_shared<SupsetUnitsController>(ctx_, std::move(moves));
    presentMoveDialog(dialog);
}

void ExLogMoveController::openMoveMet() {
    const auto& m = session_->wmove();
    if (!m || !m->ex) return;
    saveOrCancelAndUnscroll();
    // Body weight, height and age are taken for the date of the move, or of the log if the move
    // has none, so an old entry is not calculated with today's figures.
    const auto p = session_->personOnDate(m->date != 0 ? m->date : session_->dtPerformed());
    auto ex = std::dynamic_pointer_cast<Exercise>(m->ex);
    // The activities are loaded once and then stay with the exercise object; without a data model
    // the dialog opens without them.
    if (ex && !ex->metItems)
        if (KVModel* kv = ctx_.data.kv())
            ex->metItems = kv->exercises().exMetItemsForCodes(ex->metCodes, true);
    metForWorkout_ = false;
    auto dialog = std::make_shared<ExCaloriesController>(
        ctx_, ex, m->metItem ? m->metItem->code : 0, p.weightKg, p.heightCm, p.age, p.gender,
        m->speedKmH());
    presentMoveDialog(dialog);
}

void ExLogMoveController::wkCaloriesChoice(int64_t button) {
    CDay* day = session_->cday();
    if (!day) return;
    std::shared_ptr<KVMessageController> dialog;
    if (button == 0) {
        // This must run before calWkOther is read in the next line, so that the dialog starts from
        // the value it leaves behind.
        moveActions().startTypedWkCalories();
        dialog = std::make_shared<WkCaloriesController>(ctx_, session_->calWkOther);
    } else if (button == 6) {
        const double date = session_->wmove() && session_->wmove()->date != 0
                                ? session_->wmove()->date
                                : session_->dtPerformed();
        const auto p = session_->personOnDate(date);
        // Set before the dialog opens, since moveDialogDidClose has no other way to tell this use
        // of the class from a move's.
        metForWorkout_ = true;
        dialog = std::make_shared<ExCaloriesController>(
            ctx_, ExLogMoveActions::workoutMetExercise(ctx_.data.kv()), day->metCode, p.weightKg,
            p.heightCm, p.age, p.gender, 0);
    }
    // Buttons other than 0 and 6 have no dialog here.
    if (!dialog) return;
    presentMoveDialog(dialog);
}

bool ExLogMoveController::moveDialogDidClose(KVMessageController& dialog) {
    if (dynamic_cast<SupsetUnitsController*>(&dialog)) {
        // Result 0 means confirmed. A cancelled dialog is still claimed with true, so that no
        // other handler is asked about it.
        if (dialog.messageResult() == 0) {
            moveActions().afterSupsetUnits();
            showMove();
        }
        return true;
    }
    if (auto* settings = dynamic_cast<ExLogMoveSettingsController*>(&dialog)) {
        if (dialog.messageResult() != 0) return true;
        // The settings are stored and shown before the follow-up the user chose, which then works
        // on the updated move.
        moveActions().afterMoveSettings();
        showMove();
        const auto& logic = settings->logic();
        switch (logic.code()) {
            case ExLogMoveSettingsLogic::kInsert:
                picking_->insert();
                break;
            case ExLogMoveSettingsLogic::kReplace:
                picking_->replaceShown();
                break;
            case ExLogMoveSettingsLogic::kFinish:
                saveOrCancelAndUnscroll();
                // An index equal to the number of moves is one past the last: with 5 moves it goes
                // to 5, where the header shows the workout.
                session_->doGotoMove(session_->moveCount());
                showMove();
                break;
            case ExLogMoveSettingsLogic::kActual: {
                presentMoveDialog(std::make_shared<ORMActController>(ctx_, logic.wmove()));
                break;
            }
            default:
                break;
        }
        return true;
    }
    if (dynamic_cast<ORMActController*>(&dialog)) {
        if (dialog.messageResult() == 0) showMove();
        return true;
    }
    if (auto* met = dynamic_cast<ExCaloriesController*>(&dialog)) {
        if (dialog.messageResult() != 0) return true;
        // The flag set at opening decides whether the chosen activity goes to the whole workout or
        // to the shown move.
        if (metForWorkout_)
            moveActions().afterWorkoutMet(met->selectedMet());
        else
            moveActions().afterMoveMet(met->selectedMet());
        showMove();
        return true;
    }
    if (auto* cal = dynamic_cast<WkCaloriesController*>(&dialog)) {
        if (dialog.messageResult() == 0) {
            moveActions().afterWkCalories(cal->value());
            showMove();
        }
        return true;
    }
    // Not one of these dialogs: kvMessageDidClose goes on to ask the set dialogs.
    return false;
}
