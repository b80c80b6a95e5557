/*
 * Opens two dialogs for a set row of the log, one for the set's details and one for percent-based
 * weights, and applies their results when they close. An opener saves the running edit and
 * remembers the row in pasteIndexPath_; the close handler and the answer to a follow-up question
 * look the row up again through that path, so it has to stay valid until then. Changes go through
 * setActions_ into the session, and showMove then redraws. Hints and focus need the redrawn cells,
 * so they follow half a second later on the main loop.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogOrm.h"
#include "Classes/exlog/ExLogPcntBases.h"
#include "Classes/exlog/ExLogSetActions.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/PcntController.h"
#include "Classes/exlog/SetDetailsController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

namespace {

constexpr double kSetDialogsHintDelay = 0.5;

// Hears the answers to the questions about a set's list for the log.
class ExLogSetQuestions : public QZAlertManageDelegate {
  public:
    explicit ExLogSetQuestions(std::function<void(QZAlertManage&, std::int64_t)> answer)
        : answer_(std::move(answer)) {}
    void alertView(QZAlertManage& alert, std::int64_t button) override { answer_(alert, button); }

  private:
    std::function<void(QZAlertManage&, std::int64_t)> answer_;
};

}  // namespace

void ExLogMoveController::openSetDetails(const ui::IndexPath& path) {
    auto d = session_->tableRowDataForIndexPath(path);
    // Checked before anything is saved, so a row without a move or a set leaves the current edit
    // alone.
    if (!d.move || !d.elset) return;
    saveOrCancelAndUnscroll();
    auto hist = moveHistory().logsWithSet(*d.move, session_->isSupset(), d.setInd, 2);
    pasteIndexPath_ = path;
    std::vector<std::shared_ptr<WMove>> moves;
    // In a superset the dialog gets the moves of the whole group, cut off at the end of the day's
    // list: with firstMoveInd 2, movesCount 3 and 4 moves in the day, it gets moves 2 and 3.
    if (session_->isSupset()) {
        const auto& st = session_->supsetStats();
        for (int32_t k = 0; k < st.movesCount; ++k)
            if (st.firstMoveInd + k < session_->moveCount())
                moves.push_back(
                    (*session_->cday()->moves)[static_cast<size_t>(st.firstMoveInd + k)]);
    } else {
        moves.push_back(d.move);
    }
    auto dialog = std::make_shared<SetDetailsController>(ctx_, std::move(moves), d.move, d.setInd,
                                                         std::move(hist));
    presentMoveDialog(dialog);
}

// Returns true only when the dialog was presented. A false after the row check still means that
// the running edit has been saved or cancelled.
bool ExLogMoveController::openPcnt(const ui::IndexPath& path, bool ofOrms) {
    auto d = session_->tableRowDataForIndexPath(path);
    if (!d.move || !d.elset) return false;
    saveOrCancelAndUnscroll();
    KVModel* kv = ctx_.data.kv();
    const int64_t year = kv ? kv->tdYear() : 0;
    const double today = kv ? kv->tdDate() : 0;
    std::optional<ExLogPcntBases> bases;
    if (ofOrms) {
        // A move without a date counts as done today, which decides the day whose body weight is
        // used. Without a model, today itself is 0.
        const double date = d.move->date != 0 ? d.move->date : today;
        bases = ExLogPcntBases::forOrms(
            *d.move, d.elset->weight, moveHistory().actOrmForMove(*d.move, today),
            ExLogOrm::estimOrm(*d.move, moveHistory().forEx(d.move->ex, session_->isSupset()).get(),
                               today)
                .datedVals(),
            ExLogOrm::bdyWgtUsed(*d.move, session_->bdyWgtForDate(date)), today, year);
    } else {
        const auto h = moveHistory().forEx(d.move->ex, session_->isSupset());
        // Missing history is passed as an empty list, so forSetWeights alone decides whether there
        // is something to show.
        bases =
            ExLogPcntBases::forSetWeights(*d.move, d.setInd, h ? *h : ExLogHistory::Moves{}, year);
    }
    // The row is remembered only after this check, so a failed opening leaves pasteIndexPath_ as
    // it was.
    if (!bases) return false;
    pasteIndexPath_ = path;
    const auto* ex = dynamic_cast<const Exercise*>(d.move->ex.get());
    auto dialog = std::make_shared<PcntController>(
        ctx_, bases->startVal, bases->vals, bases->names, d.move->wgtunit,
        PcntLogic::defaultRoundVals(), PcntLogic::startRoundInd(ex ? ex->pcntRoundTo : 0));
    presentMoveDialog(dialog, {320, 480});
    return true;
}

// True means that the dialog was one of the two opened here, even if it changed nothing; false
// means that it was neither.
bool ExLogMoveController::setDialogDidClose(KVMessageController& dialog) {
    if (!setActions_) setActions_ = std::make_unique<ExLogSetActions>(ctx_, *session_);
    if (auto* details = dynamic_cast<SetDetailsController*>(&dialog)) {
        // Result 0 ends here without touching the set or redrawing.
        if (details->actionResult() == 0) return true;
        const auto d = session_->tableRowDataForIndexPath(pasteIndexPath_);
        const auto& l = details->logic();
        const auto out = setActions_->afterSetDetails(d, details->actionResult(), l.settype,
                                                      l.color, l.note, l.setSrc);
        // Redrawn before the question or the hint, so both appear over the updated rows.
        showMove();
        if (out.askTag != 0) {
            const std::string key =
                out.askTag == kTagDeleteSet ? "exDelSetNMsgTxt" : "exAddSetNMsgTxt";
            // The alert gets a plain pointer to this listener, so the controller keeps it as a
            // member and reuses it for later questions. The tag tells setDialogAnswer which
            // question was answered.
            if (!setQuestions_)
                setQuestions_ = std::make_unique<ExLogSetQuestions>(
                    [this](QZAlertManage& a, std::int64_t b) { setDialogAnswer(a, b); });
            auto alert = QZAlertManage::alert(
                "", formatText(fnd::localized(key), {std::to_string(out.askNumber)}),
                setQuestions_.get(), fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(out.askTag);
            alert->show();
        }
        if (!out.hint.empty()) {
            // The hint may concern another set than the edited one, so from here on the remembered
            // row is the hinted set.
            pasteIndexPath_ = session_->indexPathForMoveInd(d.moveInd, out.hintSetInd);
            hintAtSetLater(out.hint, d.moveInd, out.hintSetInd);
        }
        return true;
    }
    if (auto* pcnt = dynamic_cast<PcntController*>(&dialog)) {
        if (pcnt->messageResult() != 0) return true;
        const auto d = session_->tableRowDataForIndexPath(pasteIndexPath_);
        setActions_->applyPcnt(d, pcnt->pcntResult(), pcnt->roundInd(), pcnt->arRoundVals());
        showMove();
        // Scrolled without animation, so the row is already in place when the block below looks
        // for its cell.
        if (tbl) tbl->scrollToRow(pasteIndexPath_, ui::TableView::ScrollPosition::Middle, false);
        // The block takes its own copy, since pasteIndexPath_ may name another row by the time it
        // runs.
        const ui::IndexPath path = pasteIndexPath_;
        fnd::mainLoop().performAfter(
            kSetDialogsHintDelay,
            [this, path] {
                if (!tbl) return;
                if (auto* cell = dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path)))
                    if (auto* weight = cell->field(1)) weight->becomeFirstResponder();
            },
            lifetimeToken());
        return true;
    }
    return false;
}

bool ExLogMoveController::setDialogAnswer(QZAlertManage& alert, std::int64_t button) {
    if (alert.tag() != kTagDeleteSet && alert.tag() != kTagAddSet) return false;
    // Only button 1 changes the sets. Another answer is still reported as handled, because the tag
    // was one of ours.
    if (button != 1) return true;
    if (!setActions_) setActions_ = std::make_unique<ExLogSetActions>(ctx_, *session_);
    const auto d = session_->tableRowDataForIndexPath(pasteIndexPath_);
    if (alert.tag() == kTagDeleteSet)
        setActions_->deleteSet(d.setInd);
    else
        setActions_->addSetAfter(d.setInd);
    showMove();
    return true;
}

// Takes indexes instead of a cell, as the cell may be reused during the wait. The block checks
// both indexes against the day as it is by then and gives up quietly if the set is gone.
void ExLogMoveController::hintAtSetLater(const std::string& text, int64_t moveInd, int64_t setInd) {
    fnd::mainLoop().performAfter(
        kSetDialogsHintDelay,
        [this, text, moveInd, setInd] {
            auto* m = session_->cday() && session_->cday()->moves && moveInd >= 0 &&
                              moveInd < session_->moveCount()
                          ? (*session_->cday()->moves)[static_cast<size_t>(moveInd)].get()
                          : nullptr;
            if (!m || setInd < 0 || setInd >= static_cast<int64_t>(m->setCount()) || !tbl) return;
            auto* cell = dynamic_cast<ExLogWgtSetCell*>(
                tbl->cellForRow(session_->indexPathForMoveInd(moveInd, setInd)));
            auto* paste = cell ? cell->pasteButton() : nullptr;
            if (!paste) return;
            gfx::Rect frame = paste->convertRectTo(paste->bounds(), nullptr);
            int seconds = 1;
            // The size counts bytes, so text with accented letters reaches 41 sooner. Long text
            // stays for 3 seconds in a fixed box near the top, centred across the view: a width of
            // 320 gives x = 160 - 60 = 100. Shorter text points at the paste button for 1 second.
            if (text.size() >= 41) {
                seconds = 3;
                frame = {std::floor(view().bounds().width / 2) - 60, 25, 120, 60};
            }
            ctx_.ui.showHintText(text, frame, 0, seconds, 0, true, 2);
        },
        lifetimeToken());
}
