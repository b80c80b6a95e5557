/*
 * Fills the pane under the set rows and the one-repetition-maximum line from the session's current
 * position. show() is the main way in: it creates the footer on first use, takes a snapshot with
 * page(), resets the history and the kept maximum when another move is shown, and then draws the
 * line, the footer and the notes. Taps inside the pane come back through link(), which opens an
 * editor or a message, or changes the history and draws the notes again. Questions that need an
 * answer are only asked here; the answer goes to the screen's delegate.
 */
#include "Classes/exlog/ExLogMovePane.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/exlog/ExLogNavBar.h"
#include "Classes/exlog/ExLogNoteEditing.h"
#include "Classes/exlog/ExLogOrm.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPerforming.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace {

std::string paneScreenText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}

}  // namespace

ExLogMovePane::ExLogMovePane(const KVScreenContext& context, ExLogSession& session,
                             ExLogHistory& history, bool& updating, Screen screen)
    : ctx_(context),
      session_(session),
      history_(history),
      updating_(updating),
      screen_(std::move(screen)) {}

ExLogMovePane::~ExLogMovePane() {
    // The timer's callback holds a bare `this`, so a pending one is cancelled before the members
    // go.
    if (ormTimer_) ormTimer_->invalidate();
}

ExLogFooter::Page ExLogMovePane::page() const {
    ExLogFooter::Page page;
    const auto& s = session_;
    page.inWorkout = s.inWorkout();
    // Index -1 is the page before the first move. On it and on the end page `move` stays null, and
    // that also turns `performed` off, so code using the page has to expect a null move.
    page.startOrEnd = s.inWorkout() && (s.moveInd() == -1 || s.atEndPosition());
    page.loggedDay = s.elDay() != nullptr;
    page.move = page.startOrEnd ? nullptr : s.wmove();
    page.performed = page.move && page.move->num != 0;
    page.supset = s.isSupset();
    if (page.supset && s.cday() && s.cday()->moves) {
        const auto& st = s.supsetStats();
        // A superset is a run of neighbouring moves: with firstMoveInd 3 and movesCount 2 it takes
        // indexes 3 and 4. An index outside the day's list is skipped, so supsetMoves can hold
        // fewer than movesCount.
        for (int32_t k = 0; k < st.movesCount; ++k) {
            const int64_t i = st.firstMoveInd + k;
            if (i >= 0 && i < s.moveCount())
                page.supsetMoves.push_back((*s.cday()->moves)[static_cast<size_t>(i)]);
        }
    }
    page.logged = s.cday();
    page.routine = s.position().cdRoutine().get();
    const auto& followed = session_.followed().routine;
    page.routinePlansPerformance = followed && followed->perfSchedType >= 1;
    const auto& view = screen_.owner->view();
    // A view that is not in a window yet has no window to measure, so its own width stands in.
    page.windowWidth = view.window() ? view.window()->bounds().width : view.bounds().width;
    return page;
}

void ExLogMovePane::show(ui::TableView& table) {
    if (!footer_) {
        // Created on the first show() and kept after that, which is why the other methods test
        // footer_ before using it. The callbacks capture `this`, and the footer is owned by this
        // object.
        footer_ = std::make_unique<ExLogFooter>(
            ctx_, history_, [this](const ExLogLinks::Pane& link) { this->link(link); });
        footer_->onNoteTypeChange = [this] {
            // updating_ refers to the screen's own flag, so a segment set while the screen fills
            // its controls does not draw the notes a second time.
            if (!updating_) footer_->showNotes(page());
        };
        footer_->onNoteButton = [this] { editNote(); };
        footer_->onNoteHelp = [this] { noteHelp(); };
    }
    const auto shown = page();
    // The move is recognised by its address alone; ormMove_ is compared and not read through.
    // Going to the start or end page gives null, which counts as a change as well. The reset has
    // to come before showOrm(), which reads both history_ and ormMax_.
    if (shown.move.get() != ormMove_) {
        ormMove_ = shown.move.get();
        ormMax_ = 0;
        history_.clear();
    }
    showOrm();
    footer_->showTableFooter(table, shown);
    footer_->showNotes(shown);
}

void ExLogMovePane::showNotesAgain() {
    if (!footer_) return;
    footer_->dropPages();
    footer_->showNotes(page());
}

void ExLogMovePane::dropPages() {
    if (footer_) footer_->dropPages();
}

bool ExLogMovePane::reminderSelected() const {
    const auto* type = footer_ ? footer_->noteType() : nullptr;
    // Also false before the first show(), when there is no footer and so no control; editNote()
    // then edits the plain note.
    return type && !type->isHidden() && type->selectedSegmentIndex() == 0;
}

void ExLogMovePane::editNote() {
    ExLogNoteEditing notes(ctx_, session_);
    const bool reminder = reminderSelected();
    TextEditRequest request;
    request.text = notes.editorText(reminder);
    // Older notes are offered only for a move's own note, not for a reminder or for the notes of
    // the start and end pages.
    if (!reminder && !notes.startOrEndPage() && footer_)
        request.oldNotes = footer_->oldNotes(page());
    ctx_.ui.showTextEditor(*screen_.owner, screen_.dialogs, request);
}

void ExLogMovePane::noteHelp() {
    QZAlertManage::alert(fnd::localized("wkNoteTypesMsgTtl"),
                         AppShared::trStrFromTxtRes("msgWkNotes").value_or(""), nullptr,
                         fnd::localized("OK"), {})
        ->show();
}

void ExLogMovePane::askDeleteReminder() {
    auto alert =
        QZAlertManage::alert(fnd::localized("wkRemDelMsgTtl"), fnd::localized("wkRemDelMsgTxt"),
                             screen_.answers, fnd::localized("No"), {fnd::localized("Yes")});
    // The tag is how the screen's delegate tells this question from others, so it is set before
    // the alert is shown. Nothing is deleted here.
    alert->setTag(kTagDeleteRem);
    alert->show();
}

void ExLogMovePane::showOrm() {
    ui::Label* ormLine = screen_.page->ormLine();
    if (!ormLine) return;
    const auto& m = session_.wmove();
    ExLogOrm::Input in;
    const auto* performed = screen_.page->performedSwitch();
    // A hidden switch counts as not performed, even when the move has performed sets.
    in.performed = m && m->num != 0 && performed && !performed->isHidden();
    in.superset = session_.isSupset();
    in.move = m.get();
    in.today = ctx_.data.kv() ? ctx_.data.kv()->tdDate() : 0;
    // Without a move, as on the start page, the estimate, body share and actual maximum keep their
    // defaults, and the line is still set so that no text of the previous move stays.
    if (m) {
        const auto history = history_.forEx(m->ex, session_.isSupset());
        in.estimate = ExLogOrm::estimOrm(*m, history.get(), in.today);
        in.bdyShare = ExLogOrm::bdyWgtUsed(*m, session_.person().bdyWgtForDate(m->date));
        in.actual = history_.actOrmForMove(*m, in.today);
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
    ormLine->setText(line.text);
    if (line.hint && screen_.owner->isViewLoaded()) {
        // Centres a box 100 wide and drops the fraction: a view 375 wide gives 187 - 50 = 137.
        const double x = std::trunc(screen_.owner->view().bounds().width / 2) - 50;
        ctx_.ui.showHintText(line.hintText, {x, 25, 100, line.hintTwoLines ? 60.0 : 40.0}, 0,
                             line.hintTwoLines ? 3 : 2, 0, true, line.hintTwoLines ? 2 : 0);
    }
}

void ExLogMovePane::showOrmLater() {
    // Each call cancels the one still waiting, so typing several digits quickly gives a single
    // redraw, 0.5 s after the last of them.
    if (ormTimer_) ormTimer_->invalidate();
    ormTimer_ = fnd::mainLoop().scheduleTimer(
        0.5, false, [this](fnd::Timer&) { showOrm(); }, life_.token());
}

// Carries out a tapped link. The meaning of `link.number` depends on the kind: for ExInfo it is
// the exercise's number, while HistoryNote uses it together with the date to look up a note.
void ExLogMovePane::link(const ExLogLinks::Pane& link) {
    using Kind = ExLogLinks::Pane::Kind;
    switch (link.kind) {
        case Kind::ExInfo:
            screen_.page->navBar().infoForExIdn(static_cast<int32_t>(link.number));
            break;
        case Kind::EditReminder:
            editNote();
            break;
        case Kind::DeleteReminder:
            askDeleteReminder();
            break;
        case Kind::HistoryNote: {
            KVModel* kv = ctx_.data.kv();
            // With no model or no stored note the alert still opens, with an empty text.
            const auto note =
                kv ? kv->log().exlogNoteForDate(link.date, static_cast<int>(link.number))
                   : std::nullopt;
            QZAlertManage::alert("", note.value_or(""), screen_.answers, paneScreenText("OK"), {})
                ->show();
            break;
        }
        case Kind::HistoryMore:
            // The condition covers only the next statement: a superset gets no added depth, yet
            // its history page is dropped and drawn again like that of a single move.
            if (const auto shown = page(); shown.move && !shown.supset)
                history_.addDepth(shown.move->ex, 6);
            if (footer_) {
                footer_->dropHistoryPage();
                footer_->showNotes(page());
            }
            break;
        case Kind::HistoryCopy:
            screen_.page->performing().copyFromHistory(link.number);
            break;
        default:
            break;
    }
}
