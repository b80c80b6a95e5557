/*
 * Puts the log screen's questions up as alerts and sheets and carries out what was answered. A
 * question gets its tag before it is shown; the answer comes back later through alertView or
 * actionSheet, which choose the work by that tag and hand some answers on to the page's other
 * parts. Between the two calls only weightRun_ is kept here, from the offer until its sheet is
 * answered. The session holds the log data, and the updating flag shared with the screen is held
 * while code sets a control back.
 */
#include "Classes/exlog/ExLogMoveAnswers.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogEndPageButtons.h"
#include "Classes/exlog/ExLogExPicking.h"
#include "Classes/exlog/ExLogHeaderTyping.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogNavBar.h"
#include "Classes/exlog/ExLogNoteEditing.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

namespace {

// The move of the shown superset at a sheet's button; none for Cancel or beyond the superset.
std::shared_ptr<WMove> supsetMoveAt(const ExLogSession& s, const QZAlertManage& sheet,
                                    std::int64_t b) {
    // Button 0 stands for the superset's first move. With firstMoveInd 4 and movesCount 3, buttons
    // 0 to 2 give moves 4 to 6 and button 3 gives none.
    if (!s.isSupset() || b < 0 || b == sheet.cancelButtonIndex() || !s.cday() || !s.cday()->moves)
        return nullptr;
    if (b >= s.supsetStats().movesCount) return nullptr;
    const int64_t m = s.supsetStats().firstMoveInd + b;
    // The superset's numbers and the day's list are separate data, so the sum is checked once more
    // before it indexes the vector.
    if (m < 0 || m >= s.moveCount()) return nullptr;
    return (*s.cday()->moves)[static_cast<size_t>(m)];
}

}  // namespace

ExLogMoveAnswers::ExLogMoveAnswers(const KVScreenContext& context, ExLogSession& session,
                                   ExLogTableHeader& header, bool& updating, Screen screen)
    : ctx_(context),
      session_(session),
      header_(header),
      updating_(updating),
      screen_(std::move(screen)) {}

void ExLogMoveAnswers::askDelete() {
    screen_.page->picker().cancelIfActive();
    const auto* name = screen_.page->nameLabel();
    auto alert = QZAlertManage::alert(
        fnd::localized("wkDelLogMsgTtl"),
        session_.deleteQuestion(name ? name->text() : std::string(), ctx_.ui.lang()), this,
        fnd::localized("No"), {fnd::localized("Yes")});
    alert->setTag(kTagDelete);
    alert->show();
}

bool ExLogMoveAnswers::askBeforeLeaving() {
    // A moveInd equal to moveCount is already past the last move, so no question is asked there.
    if (!session_.inWorkout() || session_.moveInd() < 0 ||
        session_.moveInd() >= session_.moveCount())
        return false;
    const std::string home = fnd::localized(ctx_.nav.navPathCount() < 3 ? "hmHome" : "PrevPage");
    // The order of the titles is what actionSheet relies on under kTagBack: 0 leaves, 1 goes to
    // the previous exercise. On a pad the sheet has no cancel title.
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("tbBack"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("tbCancel")),
        "◁ " + home, {"◁ " + fnd::localized("PrevExercise")});
    sheet->setTag(kTagBack);
    sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
    return true;
}

void ExLogMoveAnswers::offerWeightRun(const ExLogWeightRun& run, const std::string& typed) {
    // Kept in a member because the answer arrives long after this call has returned.
    weightRun_ = run;
    // setInd counts from 0 and the titles from 1: setInd 2 with count 3 gives first 3 and last 5,
    // so the second button covers sets 3-5.
    const auto first = run.setInd + 1, last = run.setInd + run.count;
    const std::string title =
        typed + " " + fnd::localized(run.move && run.move->wgtunit == 0 ? "lb" : "kg");
    const std::vector<std::string> buttons = {
        formatText(fnd::localized("exInpSetN"), {std::to_string(first)}),
        formatText("%@ %d-%d",
                   {fnd::localized("exInpSets"), std::to_string(first), std::to_string(last)})};
    // The delayed call captures a bare this, so it is tied to life_ through the token. Title and
    // buttons are captured by copy, as the locals are gone by then.
    fnd::mainLoop().performAfter(
        0.1,
        [this, title, buttons] {
            auto sheet =
                QZAlertManage::actionSheet(title, this, std::nullopt, std::nullopt, buttons);
            sheet->setTag(kTagWeightRun);
            sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
        },
        life_.token());
}

void ExLogMoveAnswers::alertView(QZAlertManage& alert, std::int64_t b) {
    if (screen_.owner->isViewLoaded()) screen_.owner->view().endEditing();
    switch (alert.tag()) {
        // Button 0 is the "No" of these alerts, so any other button counts as yes.
        case ExLogHeaderTyping::kTagUnits:
            answerUnits(b != 0);
            break;
        case ExLogMovePane::kTagDeleteRem:
            if (b == 0) break;
            ExLogNoteEditing(ctx_, session_).saveReminder("");
            screen_.page->pane().showNotesAgain();
            break;
        case kTagDelete:
            answerDelete(b != 0);
            break;
        default:
            break;
    }
}

void ExLogMoveAnswers::answerDelete(bool yes) {
    if (!yes) {
        // Kept: a workout's move stays performed.
        if (auto* performed = screen_.page->performedSwitch(); session_.inWorkout() && performed) {
            // The switch is set by code here, not by the user; the guard holds the shared flag for
            // this scope so that the two can be told apart.
            KVUpdatingGUI updating(updating_);
            performed->setOn(true);
        }
        return;
    }
    // What follows the deletion is passed along as a callback instead of being run after the call.
    // Outside a workout the screen is left; inside one it stays and shows the move that is now
    // current.
    session_.doDeleteIfNotSaving([this] {
        if (!session_.inWorkout()) {
            screen_.page->leave(false);
            return;
        }
        screen_.page->showMove();
        // Read only after showMove, so that showPerformed gets the state the switch has for the
        // move now shown.
        const auto* performed = screen_.page->performedSwitch();
        screen_.page->showPerformed(performed && performed->isOn());
    });
}

void ExLogMoveAnswers::answerUnits(bool yes) {
    auto* units = header_.hdr<ui::SegmentedControl>("sgmWgtUnits");
    const auto& m = session_.wmove();
    if (!units || !m) return;
    // The segment already shows the newly tapped unit while the question is open. On no it is put
    // back from the move, where unit 0 is segment 0 and any other unit segment 1; on yes the
    // segment is the source of the new unit.
    if (!yes) {
        KVUpdatingGUI updating(updating_);
        units->setSelectedSegmentIndex(m->wgtunit == 0 ? 0 : 1);
        return;
    }
    session_.setWeightUnit(units->selectedSegmentIndex() == 0 ? 0 : 1);
    // A move without sets has its unit in the cardio working copy too. It is taken from the move
    // after setWeightUnit, so this order must stay.
    if (!session_.isSets()) session_.cardio.ttlWgtUnits = m->wgtunit;
}

void ExLogMoveAnswers::actionSheet(QZAlertManage& sheet, std::int64_t b) {
    const bool cancelled = b == sheet.cancelButtonIndex();
    switch (sheet.tag()) {
        case ExLogExPicking::kTagReplace:
            // The lookup serves only as a check here; replaceInMove takes the index, worked out
            // the same way as in the lookup.
            if (supsetMoveAt(session_, sheet, b))
                screen_.page->picking().replaceInMove(session_.supsetStats().firstMoveInd + b);
            break;
        case ExLogEndPageButtons::kTagWkCalories:
            if (!cancelled) screen_.page->moveDialogs().wkCaloriesAnswer(b);
            break;
        case kTagWeightRun:
            // Button 0 means the typed set alone, which needs no more work.
            if (b == 1) {
                session_.applyWeightRun(weightRun_);
                if (auto* table = screen_.page->table()) table->reloadData();
            }
            // Dropped after any answer, so that a later sheet can't apply a run that is already
            // settled.
            weightRun_ = {};
            break;
        case kTagBack:
            if (b == 0)
                screen_.page->leave(true);
            else if (b == 1)
                screen_.page->navBar().prevAction();
            break;
        default:
            break;
    }
}
