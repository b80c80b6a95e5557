// The answers of the log screen's alerts and action sheets, by tag.
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogExEdited.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogNoteEditing.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"

// Answers the alerts by tag: the weight unit, deleting the reminder and deleting the move. Button
// 0 is "No" in each of them and leaves the log's data as it was.
void ExLogMoveController::alertView(QZAlertManage& alert, std::int64_t b) {
    if (isViewLoaded()) view().endEditing();
    if (alert.tag() == kTagUnits) {
        answerUnits(b != 0);
        return;
    }
    if (alert.tag() == ExLogMovePane::kTagDeleteRem) {
        if (b == 0) return;
        ExLogNoteEditing(ctx_, *session_).saveReminder("");
        pane().showNotesAgain();
        return;
    }
    if (alert.tag() == kTagDelete) {
        if (b == 0) {
            // Kept: a workout's move stays performed.
            if (session_->inWorkout() && swPerformed) {
                // The flag's former value is put back instead of false, so that an update already
                // under way around this call stays marked.
                const bool was = updatingGUI_;
                updatingGUI_ = true;
                swPerformed->setOn(true);
                updatingGUI_ = was;
            }
            return;
        }
        // The callback holds everything that depends on the move being gone. Outside a workout the
        // screen goes back, with leaving_ set before the navigation starts; in a workout the
        // screen stays and shows the current move.
        session_->doDeleteIfNotSaving([this] {
            if (!session_->inWorkout()) {
                leaving_ = true;
                ctx_.nav.viewBackAction();
                return;
            }
            showMove();
            showPerformed(swPerformed && swPerformed->isOn());
        });
    }
}

// The move of the shown superset at a sheet's button; none for Cancel or beyond the superset.
static std::shared_ptr<WMove> answersSupsetMoveAt(const ExLogSession& s, const QZAlertManage& sheet,
                                                  std::int64_t b) {
    // A sheet button is an offset into the superset: with firstMoveInd 5 and movesCount 2, button
    // 1 gives move 6 and button 2 gives none. Without a superset or a list of moves there is
    // nothing to look up.
    if (!s.isSupset() || b < 0 || b == sheet.cancelButtonIndex() || !s.cday() || !s.cday()->moves)
        return nullptr;
    if (b >= s.supsetStats().movesCount) return nullptr;
    const int64_t m = s.supsetStats().firstMoveInd + b;
    // The offset passed the superset's own count, but the vector is indexed by the day's count, so
    // that is checked as well.
    if (m < 0 || m >= s.moveCount()) return nullptr;
    return (*s.cday()->moves)[static_cast<size_t>(m)];
}

// Sorts the calorie sheet's buttons into three kinds: 0 and kMoreButton go on to wkCaloriesChoice,
// a button with a MET code sets the workout's activity, and one without a code does nothing.
void ExLogMoveController::wkCaloriesAnswer(std::int64_t b) {
    if (b < 0) return;
    if (b == 0 || b == ExLogButtonRules::kMoreButton) {
        wkCaloriesChoice(b);
        return;
    }
    if (auto code = ExLogButtonRules::metCodeForButton(b)) {
        // Only the code is filled in, and the item lives on the stack until the end of this block,
        // so it serves to carry the code and nothing more.
        MetItem chosen;
        chosen.code = *code;
        moveActions().afterWorkoutMet(&chosen);
        showMove();
    }
}

void ExLogMoveController::answerUnits(bool yes) {
    auto* units = header_->hdr<ui::SegmentedControl>("sgmWgtUnits");
    const auto& m = session_->wmove();
    if (!units || !m) return;
    // While the question is open the segment already shows the tapped unit. A refusal restores it
    // from the move under the updating flag; a consent reads the new unit from it.
    if (!yes) {
        const bool was = updatingGUI_;
        updatingGUI_ = true;
        units->setSelectedSegmentIndex(m->wgtunit == 0 ? 0 : 1);
        updatingGUI_ = was;
        return;
    }
    session_->setWeightUnit(units->selectedSegmentIndex() == 0 ? 0 : 1);
    // The working copy of a move without sets has its own unit, which follows the move's once
    // setWeightUnit has run.
    if (!session_->isSets()) session_->cardio.ttlWgtUnits = m->wgtunit;
}

void ExLogMoveController::offerWeightRun(const ExLogSession::WeightRun& run,
                                         const std::string& typed) {
    // The sheet is answered after this method has returned, so the run waits in the member until
    // actionSheet uses and clears it.
    weightRun_ = run;
    // Set numbers are shown from 1: setInd 0 with count 4 gives first 1 and last 4, so the buttons
    // name set 1 and sets 1-4.
    const auto first = run.setInd + 1, last = run.setInd + run.count;
    const std::string title =
        typed + " " + fnd::localized(run.move && run.move->wgtunit == 0 ? "lb" : "kg");
    const std::vector<std::string> buttons = {
        formatText(fnd::localized("exInpSetN"), {std::to_string(first)}),
        formatText("%@ %d-%d",
                   {fnd::localized("exInpSets"), std::to_string(first), std::to_string(last)})};
    // The token binds the delayed call to this screen's lifetime, since the lambda holds only a
    // bare this.
    fnd::mainLoop().performAfter(
        0.1,
        [this, title, buttons] {
            auto sheet =
                QZAlertManage::actionSheet(title, this, std::nullopt, std::nullopt, buttons);
            sheet->setTag(kTagWeightRun);
            sheet->showInView(isViewLoaded() ? &view() : nullptr);
        },
        life_.token());
}

void ExLogMoveController::actionSheet(QZAlertManage& sheet, std::int64_t b) {
    // The navigation bar sees the answer first; when it returns true, the tags below are not
    // looked at.
    if (navBarAnswer(sheet, b)) return;
    if (sheet.tag() == kTagReplace) {
        // The move itself isn't used, only the fact that the button stands for one. The index
        // passed on is the same sum as in the lookup.
        if (answersSupsetMoveAt(*session_, sheet, b))
            replaseExInMoveInd(session_->supsetStats().firstMoveInd + b);
        return;
    }
    if (sheet.tag() == ExLogEndPageButtons::kTagWkCalories) {
        if (b != sheet.cancelButtonIndex()) wkCaloriesAnswer(b);
        return;
    }
    if (sheet.tag() == kTagPerfSource) {
        perfSourceAnswer(b);
        return;
    }
    if (sheet.tag() == kTagWeightRun) {
        // Button 1 is the whole run. For any other answer the weight stays with the typed set, and
        // the run is cleared in both cases.
        if (b == 1) {
            session_->applyWeightRun(weightRun_);
            if (tbl) tbl->reloadData();
        }
        weightRun_ = {};
        return;
    }
    if (sheet.tag() != kTagBack) return;
    if (b == 0) {
        // Timers are stopped and the log saved before the navigation starts, while the screen is
        // still in place.
        stopTimersAndSave();
        leaving_ = true;
        ctx_.nav.viewBackAction();
    } else if (b == 1) {
        btnPrevAction();
    }
}

// The results of the note editor, the routine update, the exercise details and the exercise
// editor; false for a dialog of another kind.
bool ExLogMoveController::answerDidClose(KVMessageController& dialog) {
    // The dialogs are told apart by type, or by layout name for the routine update. True means
    // that the dialog was one of these, even if it was cancelled and nothing was stored.
    if (auto* editor = dynamic_cast<TextEditController*>(&dialog)) {
        if (dialog.messageResult() == 0 && editor->text()) {
            ExLogNoteEditing(ctx_, *session_).store(*editor->text(), pane().reminderSelected());
            pane().showNotesAgain();
        }
        return true;
    }
    // The routine update screen belongs to the routines, which build on the log: it is known
    // by its layout.
    if (dialog.layoutName() == "WkUpdate") {
        if (dialog.messageResult() == 0) afterRoutineUpdate();
        return true;
    }
    if (dynamic_cast<ExDetailsController*>(&dialog)) {
        // Result 3 leads on to the exercise editor. It is opened from the main loop a moment
        // later, not from within the closing dialog's own callback, and the token ties the call to
        // this screen.
        if (dialog.messageResult() == 3)
            fnd::mainLoop().performAfter(
                0.05, [this] { ctx_.open.exlib.presentExEditor(*this, this); }, life_.token());
        return true;
    }
    if (dynamic_cast<ExEditController*>(&dialog)) {
        // After a reload the session may still hold the routine day from before, so it is given
        // the one now at exerciseWkDayInd, if that index is within the workout's days. Without a
        // reload only the move is shown again.
        if (ctx_.data.reloadWkDaysIfNeeded() && session_->cdRoutine() && session_->cday()) {
            const auto& state = ctx_.data.state();
            if (state.workout && state.exerciseWkDayInd >= 0 &&
                state.exerciseWkDayInd < static_cast<int64_t>(state.workout->days.size()))
                session_->setCdRoutine(
                    state.workout->days[static_cast<size_t>(state.exerciseWkDayInd)]);
            // Comes after setCdRoutine so that it works with the replaced routine day.
            ExLogExEdited::follow(*session_->cday(), session_->cdRoutine().get(), state.exercise);
        }
        showMove();
        return true;
    }
    return false;
}

// The routine day the log follows was just changed: the session's logged day, as the log holds
// it, is merged again with it, ending on the end page, and the proposals are made afresh.
void ExLogMoveController::afterRoutineUpdate() {
    if (!session_->elDay()) return;
    // Must come before the log is read back below, or edits still pending on the screen would be
    // missing from the merge.
    saveOrCancelAndUnscroll();
    KVModel* kv = ctx_.data.kv();
    auto logged = kv ? kv->log().exlogELDay(session_->dtPerformed(), nullptr) : nullptr;
    // With no stored day, or no data model, an empty day is merged, so mixLog can be given a
    // reference in either case.
    if (!logged) logged = std::make_shared<ELDay>();
    // No routine move has this index: the merge ends on the end page.
    session_->mixLog(*logged, 999);
    showMove();
    // The proposals are worked out last, because they depend on the day and routine as merged
    // above.
    endPageButtons().refreshUpdate();
}
