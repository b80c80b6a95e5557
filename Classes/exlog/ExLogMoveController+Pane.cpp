#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogNoteEditing.h"
#include "Classes/exlog/ExLogOrm.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"

// The pane under the set rows and the one-repetition-maximum line beside the performed switch.

namespace {

std::string paneScreenText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

}  // namespace

ExLogFooter::Page ExLogMoveController::panePage() {
    ExLogFooter::Page page;
    const auto& s = *session_;
    page.inWorkout = s.inWorkout();
    page.startOrEnd = s.inWorkout() && (s.moveInd() == -1 || s.atEndPosition());
    page.loggedDay = s.elDay() != nullptr;
    page.move = page.startOrEnd ? nullptr : s.wmove();
    page.performed = page.move && page.move->num != 0;
    page.supset = s.isSupset();
    if (page.supset && s.cday() && s.cday()->moves) {
        const auto& st = s.supsetStats();
        for (int32_t k = 0; k < st.movesCount; ++k) {
            const int64_t i = st.firstMoveInd + k;
            if (i >= 0 && i < s.moveCount())
                page.supsetMoves.push_back((*s.cday()->moves)[static_cast<size_t>(i)]);
        }
    }
    page.logged = s.cday();
    page.routine = s.cdRoutine().get();
    page.windowWidth = view().window() ? view().window()->bounds().width : view().bounds().width;
    return page;
}

ExLogHistory& ExLogMoveController::moveHistory() {
    if (!moveHistory_)
        moveHistory_ = std::make_unique<ExLogHistory>(ctx_.data.kv(), ctx_.data.state());
    return *moveHistory_;
}

void ExLogMoveController::showPane() {
    if (!tbl) return;
    if (!footer_) {
        footer_ = std::make_unique<ExLogFooter>(
            ctx_, moveHistory(), [this](const ExLogLinks::Pane& link) { paneLink(link); });
        footer_->onNoteTypeChange = [this] {
            if (!updatingGUI_) footer_->showNotes(panePage());
        };
        footer_->onNoteButton = [this] { doEditNote(); };
        footer_->onNoteHelp = [this] { ftrNoteHlpAction(); };
    }
    const auto page = panePage();
    if (page.move.get() != ormMove_) {
        ormMove_ = page.move.get();
        ormMax_ = 0;
        moveHistory().clear();
    }
    showOrm();
    footer_->showTableFooter(*tbl, page);
    footer_->showNotes(page);
    wireEndPageButtons();
}

void ExLogMoveController::showPerformed(bool performed) {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    setViewsBelowTheDateHidden(!performed);
    if (swPerformed && swPerformed->isOn() != performed) swPerformed->setOn(performed);
    const double h = std::trunc(tableHeaderViewHeight());
    if (footer_) footer_->dropPages();
    showPane();
    if (viewHdr && viewHdr->frame().height != h) {
        setHeaderHeight(h);
        if (tbl) tbl->reloadData();
    }
    updatingGUI_ = was;
}

bool ExLogMoveController::reminderSelected() const {
    const auto* type = footer_ ? footer_->noteType() : nullptr;
    return type && !type->isHidden() && type->selectedSegmentIndex() == 0;
}

void ExLogMoveController::doEditNote() {
    ExLogNoteEditing notes(ctx_, *session_);
    const bool reminder = reminderSelected();
    TextEditRequest request;
    request.text = notes.editorText(reminder);
    if (!reminder && !notes.startOrEndPage() && footer_)
        request.oldNotes = footer_->oldNotes(panePage());
    ctx_.ui.showTextEditor(*this, this, request);
}

void ExLogMoveController::showOrm() {
    if (!lblPerformed) return;
    const auto& m = session_->wmove();
    ExLogOrm::Input in;
    in.performed = m && m->num != 0 && swPerformed && !swPerformed->isHidden();
    in.superset = session_->isSupset();
    in.move = m.get();
    in.today = ctx_.data.kv() ? ctx_.data.kv()->tdDate() : 0;
    if (m) {
        const auto history = moveHistory().forEx(m->ex, session_->isSupset());
        in.estimate = ExLogOrm::estimOrm(*m, history.get(), in.today);
        in.bdyShare = ExLogOrm::bdyWgtUsed(*m, session_->bdyWgtForDate(m->date));
        in.actual = moveHistory().actOrmForMove(*m, in.today);
    }
    in.shortDate = [](double date) {
        return fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                              fnd::DateFormatter::Style::None)
            .format(date);
    };
    const auto line = ExLogOrm::line(in, ormMax_,
                                     {paneScreenText("exPerformed"), paneScreenText("exOut1RMS"),
                                      paneScreenText("msr1RMResultCap"), paneScreenText("kg"),
                                      paneScreenText("lb"), paneScreenText("ex1RMBdyPcnt+Wgt")});
    lblPerformed->setText(line.text);
    if (line.hint && isViewLoaded()) {
        const double x = std::trunc(view().bounds().width / 2) - 50;
        ctx_.ui.showHintText(line.hintText, {x, 25, 100, line.hintTwoLines ? 60.0 : 40.0}, 0,
                             line.hintTwoLines ? 3 : 2, 0, true, line.hintTwoLines ? 2 : 0);
    }
}

void ExLogMoveController::paneLink(const ExLogLinks::Pane& link) {
    using Kind = ExLogLinks::Pane::Kind;
    switch (link.kind) {
        case Kind::ExInfo:
            infoForExIdn(static_cast<int32_t>(link.number));
            break;
        case Kind::EditReminder:
            doEditNote();
            break;
        case Kind::DeleteReminder:
            alertDeleteRem();
            break;
        case Kind::HistoryNote: {
            KVModel* kv = ctx_.data.kv();
            const auto note =
                kv ? kv->log().exlogNoteForDate(link.date, static_cast<int>(link.number))
                   : std::nullopt;
            QZAlertManage::alert("", note.value_or(""), this, paneScreenText("OK"), {})->show();
            break;
        }
        case Kind::HistoryMore:
            ctx_.open.exlib.exHistoryAddDepth(6);
            moveHistory().clear();
            if (footer_) {
                footer_->dropHistoryPage();
                footer_->showNotes(panePage());
            }
            break;
        case Kind::HistoryCopy:
            copyFromHistory(link.number);
            break;
        default:
            break;
    }
}
