/*
 * Opens the set-details dialog and the percent calculator for one table row, and applies their
 * results once they close. Each open call first saves pending row edits, then remembers the row in
 * path_; didClose and alertView look the row up again from that path, so it has to keep naming the
 * row until the answer is in. Changes to sets go through ExLogSetActions, and the page is redrawn
 * afterwards. Deleting and adding take one more step: didClose puts a Yes/No question, and
 * alertView acts on the answer.
 */
#include "Classes/exlog/ExLogSetDialogs.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogOrm.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPcntBases.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSetActions.h"
#include "Classes/exlog/ExLogSetsTable.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/PcntController.h"
#include "Classes/exlog/SetDetailsController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr double kSetDialogsHintDelay = 0.5;

}  // namespace

ExLogSetDialogs::ExLogSetDialogs(const KVScreenContext& context, ExLogSession& session,
                                 ExLogHistory& history, ExLogSetsTable& sets, ExLogPage& page)
    : ctx_(context), session_(session), history_(history), sets_(sets), page_(page) {}

ExLogSetDialogs::~ExLogSetDialogs() = default;

// Made on first use, so a log in which no dialog result is applied never builds the actions.
ExLogSetActions& ExLogSetDialogs::setActions() {
    if (!setActions_) setActions_ = std::make_unique<ExLogSetActions>(ctx_, session_);
    return *setActions_;
}

void ExLogSetDialogs::openSetDetails(const ui::IndexPath& path) {
    auto d = session_.rows().tableRowDataForIndexPath(path);
    // A row without a move or a set opens nothing and leaves path_ as it was.
    if (!d.move || !d.elset) return;
    page_.saveEdits();
    auto hist = history_.logsWithSet(*d.move, session_.isSupset(), d.setInd, 2);
    path_ = path;
    std::vector<std::shared_ptr<WMove>> moves;
    if (session_.isSupset()) {
        const auto& st = session_.supsetStats();
        // The dialog gets the superset's moves in log order, cut off at the end of the day: with
        // firstMoveInd 2, movesCount 3 and four moves in the day, it gets moves 2 and 3.
        for (int32_t k = 0; k < st.movesCount; ++k)
            if (st.firstMoveInd + k < session_.moveCount())
                moves.push_back(
                    (*session_.cday()->moves)[static_cast<size_t>(st.firstMoveInd + k)]);
    } else {
        moves.push_back(d.move);
    }
    page_.moveDialogs().present(std::make_shared<SetDetailsController>(
                                    ctx_, std::move(moves), d.move, d.setInd, std::move(hist)),
                                {320, 640});
}

bool ExLogSetDialogs::openPcnt(const ui::IndexPath& path, bool ofOrms) {
    auto d = session_.rows().tableRowDataForIndexPath(path);
    if (!d.move || !d.elset) return false;
    page_.saveEdits();
    KVModel* kv = ctx_.data.kv();
    const int64_t year = kv ? kv->tdYear() : 0;
    const double today = kv ? kv->tdDate() : 0;
    std::optional<ExLogPcntBases> bases;
    if (ofOrms) {
        // Body weight is looked up for the day of the log itself; only a move without a date falls
        // back to today.
        const double date = d.move->date != 0 ? d.move->date : today;
        bases = ExLogPcntBases::forOrms(
            *d.move, d.elset->weight, history_.actOrmForMove(*d.move, today),
            ExLogOrm::estimOrm(*d.move, history_.forEx(d.move->ex, session_.isSupset()).get(),
                               today)
                .datedVals(),
            ExLogOrm::bdyWgtUsed(*d.move, session_.person().bdyWgtForDate(date)), today, year);
    } else {
        // An exercise without history still gets bases, worked out from an empty list of earlier
        // logs.
        const auto h = history_.forEx(d.move->ex, session_.isSupset());
        bases =
            ExLogPcntBases::forSetWeights(*d.move, d.setInd, h ? *h : ExLogHistory::Moves{}, year);
    }
    // path_ is set only after this check, so a call that returns false keeps the row remembered
    // before. The edits have been saved by then in either case.
    if (!bases) return false;
    path_ = path;
    // An exercise object of another class than Exercise has no rounding step to offer, so 0 is
    // passed for it.
    const auto* ex = dynamic_cast<const Exercise*>(d.move->ex.get());
    page_.moveDialogs().present(
        std::make_shared<PcntController>(ctx_, bases->startVal, bases->vals, bases->names,
                                         d.move->wgtunit, PcntLogic::defaultRoundVals(),
                                         PcntLogic::startRoundInd(ex ? ex->pcntRoundTo : 0)),
        {320, 480});
    return true;
}

// True means the dialog belonged here, even if it was closed without anything to apply. The caller
// can then stop looking for another owner.
bool ExLogSetDialogs::didClose(KVMessageController& dialog) {
    if (auto* details = dynamic_cast<SetDetailsController*>(&dialog)) {
        // Result 0 drops the type, colour and note chosen in the dialog as well, because
        // afterSetDetails is what applies them.
        if (details->actionResult() == 0) return true;
        const auto d = session_.rows().tableRowDataForIndexPath(path_);
        const auto& l = details->logic();
        const auto out = setActions().afterSetDetails(d, details->actionResult(), l.settype,
                                                      l.color, l.note, l.setSrc);
        // Redrawn before the question appears: the type, colour and note are already applied,
        // whatever the answer to the question will be.
        page_.showMove();
        if (out.askTag != 0) {
            const std::string key =
                out.askTag == kTagDeleteSet ? "exDelSetNMsgTxt" : "exAddSetNMsgTxt";
            auto alert = QZAlertManage::alert(
                "", formatText(fnd::localized(key), {std::to_string(out.askNumber)}), this,
                fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(out.askTag);
            alert->show();
        }
        if (!out.hint.empty()) {
            // The set to point at comes from the outcome, not from the row the dialog was opened
            // for, so path_ is moved to it.
            path_ = session_.rows().indexPathForMoveInd(d.moveInd, out.hintSetInd);
            hintAtSetLater(out.hint, d.moveInd, out.hintSetInd);
        }
        return true;
    }
    if (auto* pcnt = dynamic_cast<PcntController*>(&dialog)) {
        // Here 0 is the result that gets applied, the opposite of the set-details dialog above,
        // where 0 means there is nothing to do.
        if (pcnt->messageResult() != 0) return true;
        const auto d = session_.rows().tableRowDataForIndexPath(path_);
        setActions().applyPcnt(d, pcnt->pcntResult(), pcnt->roundInd(), pcnt->arRoundVals());
        page_.showMove();
        sets_.table().scrollToRow(path_, ui::TableView::ScrollPosition::Middle, false);
        // Copied because path_ changes when another dialog is opened during the delay; the focus
        // still goes to the row that was calculated. The lambda uses this, so the call is tied to
        // life_ through its token.
        const ui::IndexPath path = path_;
        fnd::mainLoop().performAfter(
            kSetDialogsHintDelay,
            [this, path] {
                if (auto* cell = sets_.rowAt(path))
                    if (auto* weight = cell->field(1)) weight->becomeFirstResponder();
            },
            life_.token());
        return true;
    }
    return false;
}

void ExLogSetDialogs::alertView(QZAlertManage& alert, std::int64_t button) {
    if (alert.tag() != kTagDeleteSet && alert.tag() != kTagAddSet) return;
    // Button 1 is "Yes". With "No" the sets stay as they are and no redraw is needed.
    if (button != 1) return;
    const auto d = session_.rows().tableRowDataForIndexPath(path_);
    if (alert.tag() == kTagDeleteSet)
        setActions().deleteSet(d.setInd);
    else
        setActions().addSetAfter(d.setInd);
    page_.showMove();
}

// Carries indexes instead of pointers and checks them again when the delay is over, since the day,
// the move or the set may be gone by then.
void ExLogSetDialogs::hintAtSetLater(const std::string& text, int64_t moveInd, int64_t setInd) {
    fnd::mainLoop().performAfter(
        kSetDialogsHintDelay,
        [this, text, moveInd, setInd] {
            auto* m = session_.cday() && session_.cday()->moves && moveInd >= 0 &&
                              moveInd < session_.moveCount()
                          ? (*session_.cday()->moves)[static_cast<size_t>(moveInd)].get()
                          : nullptr;
            if (!m || setInd < 0 || setInd >= static_cast<int64_t>(m->setCount())) return;
            auto* cell = sets_.rowAt(session_.rows().indexPathForMoveInd(moveInd, setInd));
            auto* paste = cell ? cell->pasteButton() : nullptr;
            if (!paste) return;
            gfx::Rect frame = paste->convertRectTo(paste->bounds(), nullptr);
            int seconds = 1;
            // The length is counted in bytes, so text with accented or non-Latin letters reaches
            // 41 sooner than its letter count suggests. Long text leaves the set number for a box
            // centred near the top: on a screen 375 wide, x is 187 - 60 = 127.
            if (text.size() >= 41) {
                seconds = 3;
                frame = {std::floor(page_.screenWidth() / 2) - 60, 25, 120, 60};
            }
            ctx_.ui.showHintText(text, frame, 0, seconds, 0, true, 2);
        },
        life_.token());
}
