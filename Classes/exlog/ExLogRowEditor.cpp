/*
 * Turns input in the fields of the set rows into edits of their drafts and has the session store
 * them. wire() sends a cell's events here; beginEditing() and pickTime() note the picked field in
 * picker_.row, and the bar's buttons then end that edit through barOK() or barCancel(). Rows are
 * remembered by index path and looked up again when needed, so a row may have no cell by then. The
 * distance unit runs beside this with its own picker session and unitPath_. The session and the
 * shared picker hold callbacks into the editor from its construction to its destruction.
 */
#include "Classes/exlog/ExLogRowEditor.h"

#include <cmath>
#include <vector>

#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogMoveAnswers.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPickerBar.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/exlog/ExLogSetRow.h"
#include "Classes/exlog/ExLogSetsTable.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTimerBar.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"

namespace {

ExLogScrolling::Field rowBarField(int32_t idn) {
    using Field = ExLogScrolling::Field;
    if (LogVal::isWeight(idn)) return Field::RowWeight;
    switch (idn) {
        case LogVal::Rest:
            return Field::RowRest;
        case LogVal::Time:
            return Field::RowTime;
        case LogVal::Calories:
            return Field::Calories;
        default:
            return Field::Other;
    }
}

// A set's time: chosen in the shared picker view (hours, minutes and seconds, or minutes,
// seconds and tenths), never typed.
constexpr int32_t kRowTimeIdn = LogVal::Time;

int32_t rowTimeTmType(ExLogWgtSetCell& cell) {
    const auto& move = cell.row().move();
    return move && move->ex ? move->ex->getTmType() : 0;
}

}  // namespace

ExLogRowEditor::ExLogRowEditor(const KVScreenContext& context, ExLogSession& session,
                               ExLogSetsTable& sets, ExLogSetDialogs& dialogs,
                               ExLogSharedPicker& picker, Screen screen, bool& updating)
    : ctx_(context),
      session_(session),
      sets_(sets),
      dialogs_(dialogs),
      picker_(picker),
      screen_(std::move(screen)),
      updating_(updating) {
    picker_.setRowEditor({.ok = [this] { barOK(); },
                          .cancel = [this] { barCancel(); },
                          .dim = [this] { dimRowTimes(); }});
    session_.drafts().onDistUnitStored = [this](ExLogSetRow& draft) { distUnitStored(draft); };
}

ExLogRowEditor::~ExLogRowEditor() {
    // Both hooks capture this and sit in objects the editor only refers to, so they are emptied
    // before it goes; left in place they would call into a destroyed editor.
    session_.drafts().onDistUnitStored = nullptr;
    picker_.setRowEditor({});
    unitPicker_.reset();
}

void ExLogRowEditor::wire(ExLogWgtSetCell& cell) {
    cell.onBeginEditing = [this](ExLogWgtSetCell& c, int32_t idn) { return beginEditing(c, idn); };
    cell.onEndEditing = [this](ExLogWgtSetCell& c, int32_t idn) { endEditing(c, idn); };
    cell.onPickDistUnit = [this](ExLogWgtSetCell& c) { pickDistUnit(c); };
    cell.onPickTime = [this](ExLogWgtSetCell& c) { pickTime(c); };
    cell.onTyped = [this](ExLogWgtSetCell&, int32_t) { showBarTimerText(); };
    cell.onBeginTyping = [this](ExLogWgtSetCell&) { endDistUnitIfPicking(); };
}

void ExLogRowEditor::endDistUnitIfPicking() {
    if (unitPicker_ && unitPicker_->isActive()) endDistUnit(true);
}

void ExLogRowEditor::endEditing(ExLogWgtSetCell& cell, int32_t idn) {
    // Comes first because it also takes down the bar. After a cancel it returns false, and the
    // steps below, which mark and store the value, are skipped.
    if (!didEndEditing(cell, idn)) return;
    // A value that is no number of the field or outside its range is not stored: the field is
    // marked in red and why is said. Nothing is written for it, not even the session's times.
    if (const auto refusal = cell.row().refusal(idn)) {
        cell.row().dropText(idn);
        cell.markOutOfRange(idn);
        QZAlertManage::alert("", *refusal, nullptr, fnd::localized("OK"), {})->show();
        return;
    }
    // The run and the typed text are taken before saveOrCancel() stores the row, and the offer
    // waits until after it. It is made only from a count of 2.
    ExLogWeightRun run;
    std::string typed;
    if (LogVal::isWeight(idn) && cell.field(idn)) {
        typed = cell.field(idn)->text();
        run = session_.weightRunAfterTyping(cell.row(), typed);
    }
    noteChangedField(cell, idn);
    session_.saveOrCancel();
    screen_.page->pane().showOrmLater();
    if (run.count >= 2) screen_.page->answers().offerWeightRun(run, typed);
}

void ExLogRowEditor::endViewEditing() {
    if (screen_.owner && screen_.owner->isViewLoaded()) screen_.owner->view().endEditing();
}

void ExLogRowEditor::dimRowTimes() {
    const auto& clr = ctx_.ui.theme().clrText;
    for (const auto& path : sets_.table().indexPathsForVisibleRows())
        if (auto* cell = sets_.rowAt(path))
            if (auto* f = cell->field(kRowTimeIdn)) f->setTextColor(clr);
}

ExLogWgtSetCell* ExLogRowEditor::pickedCell() const {
    return picker_.row ? sets_.rowAt(picker_.row->path) : nullptr;
}

bool ExLogRowEditor::beginEditing(ExLogWgtSetCell& cell, int32_t idn) {
    // Editing is refused while the screen fills its own controls. A cell that has no path in the
    // table may still be edited, but gets no bar and no picked row.
    if (updating_) return false;
    const auto path = sets_.table().indexPathForCell(&cell);
    if (!path) return true;
    // A header field being picked or typed, or a row's picked time, ends first.
    if (picker_.field || (picker_.row && picker_.row->idn == LogVal::Time)) picker_.ok();
    // Set only after the ok() above, whose row hook is barOK(): that resets picker_.row and would
    // wipe the new pick.
    picker_.row = ExLogSharedPicker::Row{*path, idn};
    // The row being typed in is the selected one, marked as such.
    sets_.table().selectRow(*path, false, ui::TableView::ScrollPosition::None);
    const auto field = rowBarField(idn);
    std::string third;
    if (field == ExLogScrolling::Field::Calories) {
        const auto& move = cell.row().move();
        third = ExLogCardioValues::calBtnTitle(move && move->caltype != 0 ? move->caltype : 1);
    }
    KVPickerSession::Actions actions;
    actions.ok = [this] { barOK(); };
    actions.cancel = [this] { barCancel(); };
    actions.now = [this] { barThird(); };
    actions.type = [this](int segment) { barType(segment); };
    picker_.session().beginTyping(nullptr, std::move(actions),
                                  ExLogPickerBar::make(ExLogScrolling::barFor(field, third)));
    showBarTimerText();
    return true;
}

// Clears the pick only if it is still this field's. When typing moves from the weight of row 0 to
// that of row 1 and picker_.row already names row 1, the paths differ and the bar stays for the
// new field. After barOK() or barCancel() the pick is gone already, so the block is skipped and
// only the returned answer counts.
bool ExLogRowEditor::didEndEditing(ExLogWgtSetCell& cell, int32_t idn) {
    // The row may be on its way out of the table (scrolled away): its set tells where it was.
    if (picker_.row && picker_.row->idn == idn &&
        session_.rows().indexPathForDraft(cell.row()) == picker_.row->path) {
        picker_.row.reset();
        picker_.endIfActive();
        sets_.restoreOrigContentPos();
        screen_.page->enableScrollingIfNeeded();
    }
    return !cancelling_;
}

void ExLogRowEditor::barOK() {
    // The cell and the field id are read first, since pickedCell() finds nothing once picker_.row
    // is reset.
    auto* cell = pickedCell();
    const int32_t idn = picker_.row ? picker_.row->idn : 0;
    picker_.row.reset();
    picker_.endIfActive();
    picker_.dim();
    // A time is picked and not typed, so no endEditing() marks it as changed; this call does,
    // before the save.
    if (cell && idn == LogVal::Time) timeOK(*cell);
    // Ending the edit stores the row and offers the weight to the sets of its run.
    if (auto* field = cell ? cell->field(idn) : nullptr; field && field->isEditing())
        field->resignFirstResponder();
    session_.saveOrCancel();
    sets_.restoreOrigContentPos();
}

void ExLogRowEditor::barCancel() {
    auto* cell = pickedCell();
    const auto picked = picker_.row;
    picker_.row.reset();
    picker_.endIfActive();
    picker_.dim();
    sets_.restoreOrigContentPos();
    if (!cell || !picked) return;
    // The row shows its stored set again; what was typed is dropped.
    const auto d = session_.rows().tableRowDataForIndexPath(picked->path);
    cell->row().discard();
    cell->setRow(cell->row(), d.setInd);
    if (auto* field = cell->field(picked->idn); field && field->isEditing()) {
        // The flag is up only while the field gives up the keyboard, so the endEditing() this sets
        // off stores nothing. Left up, it would make later edits count as cancelled too.
        cancelling_ = true;
        field->resignFirstResponder();
        cancelling_ = false;
    }
}

// The pick is copied because barOK() resets it. Each branch ends the edit with barOK() before it
// opens anything, so the value just entered goes to the save first. A field without a branch, such
// as a rest, keeps its edit open.
void ExLogRowEditor::barThird() {
    if (!picker_.row) return;
    const auto picked = *picker_.row;
    if (LogVal::isWeight(picked.idn)) {
        barOK();
        dialogs_.openPcnt(picked.path, false);
    } else if (picked.idn == LogVal::Time) {
        // The set's stopwatch.
        auto* cell = pickedCell();
        barOK();
        screen_.page->timerBar().rowExTimerStart(cell, true);
    } else if (picked.idn == LogVal::Calories) {
        barOK();
        screen_.page->moveDialogs().openMoveMet();
    }
}

void ExLogRowEditor::barType(int /*segment*/) {
    if (!picker_.row) return;
    const auto picked = *picker_.row;
    auto* cell = pickedCell();
    barOK();
    if (LogVal::isWeight(picked.idn)) {
        dialogs_.openPcnt(picked.path, true);
    } else if (picked.idn == LogVal::Time) {
        screen_.page->timerBar().rowExTimerStart(cell, false);
    } else if (picked.idn == LogVal::Rest && cell != nullptr) {
        ctx_.timers.stopTimer(0);
        if (screen_.page->timerBar().startTimerInd(1, 0, false, cell))
            screen_.page->timerBar().showTimerLater(1);
    }
}

void ExLogRowEditor::pickTime(ExLogWgtSetCell& cell) {
    auto* field = cell.field(kRowTimeIdn);
    if (updating_ || !field) return;
    // What is being picked or typed ends first, as its OK would end it.
    if (picker_.field || picker_.row) picker_.ok();
    endDistUnitIfPicking();
    endViewEditing();
    const auto path = sets_.table().indexPathForCell(&cell);
    if (!path) return;
    session_.saveOrCancel();
    picker_.row = ExLogSharedPicker::Row{*path, kRowTimeIdn};
    const int32_t tmType = rowTimeTmType(cell);
    auto& source = picker_.newSource();
    // The draft holds milliseconds and the picker takes seconds: 90500 becomes 90.5.
    source.data.initTimeTtl(static_cast<double>(cell.row().timeMs()) / 1000, tmType,
                            ctx_.ui.lang());
    // The picker reports the row first and timeChosen() takes the component first; both are int,
    // so a swap would compile unnoticed.
    source.selected = [this, tmType](int row, int component) {
        timeChosen(tmType, component, row);
    };
    // Dimming comes before the colouring, since the editor's dim hook sets the visible time fields
    // back to the normal text colour and would undo the blue.
    picker_.dim();
    field->setTextColor(ctx_.ui.theme().clrBlueText);
    KVPickerSession::Actions actions;
    actions.ok = [this] { barOK(); };
    actions.cancel = [this] { barCancel(); };
    actions.now = [this] { barThird(); };
    actions.type = [this](int segment) { barType(segment); };
    auto setup = source.pickerSetup();
    // The row shows the time itself; Cancel shows its stored set again.
    picker_.session().beginPicker(
        nullptr, std::move(setup), std::move(actions),
        ExLogPickerBar::make(ExLogScrolling::barFor(ExLogScrolling::Field::RowTime, "")));
    showBarTimerText();
    sets_.scrollRowAboveKbd(pickedCell());
}

void ExLogRowEditor::timeChosen(int32_t tmType, int component, int row) {
    auto* cell = pickedCell();
    if (updating_ || !cell || !picker_.row || picker_.row->idn != kRowTimeIdn) return;
    // Starts from the draft's present time, so turns of different wheels add up: 90500 ms is 90.5
    // s, and a turn that makes it 95.5 s writes 95500. Rounding matters because the product of a
    // double may fall just below the whole millisecond. Only the draft changes here; barOK() has
    // it stored.
    const double seconds = static_cast<double>(cell->row().timeMs()) / 1000;
    const double chosen = ExLogPickerData::timeWithRow(seconds, tmType, component, row);
    cell->row().setTimeMs(std::llround(chosen * 1000));
    cell->showTime();
    showBarTimerText();
}

void ExLogRowEditor::timeOK(ExLogWgtSetCell& cell) {
    if (cell.row().timeChanged()) noteChangedField(cell, kRowTimeIdn);
    screen_.page->pane().showOrmLater();
}

void ExLogRowEditor::showBarTimerText() {
    auto* cell = pickedCell();
    if (!cell || !picker_.row) return;
    const int32_t idn = picker_.row->idn;
    if ((idn != kRowTimeIdn && idn != 4) || !cell->field(idn)) return;
    // The row holds a rest as typed so far (the field takes the keystroke after this).
    const std::string text =
        idn == kRowTimeIdn ? cell->field(idn)->text() : cell->row().textForField(idn).value_or("");
    KVControlFactory::button(ctx_.ui.pickers().btnPickerType(), "  " + (text.empty() ? "0" : text));
}

ExLogWgtSetCell* ExLogRowEditor::unitCell() const {
    return unitPath_ ? sets_.rowAt(*unitPath_) : nullptr;
}

void ExLogRowEditor::pickDistUnit(ExLogWgtSetCell& cell) {
    if (updating_ || !cell.distUnitField()) return;
    // A header or row field being picked or typed ends first.
    if (picker_.field || picker_.row) picker_.ok();
    endDistUnitIfPicking();
    endViewEditing();
    unitPath_ = sets_.table().indexPathForCell(&cell);
    if (!unitPath_) return;
    // The session is made at the first pick and reused, while the source is new for each pick. The
    // previous pick has been ended above, so its source is not replaced under an open picker.
    if (!unitPicker_) unitPicker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    unitSource_ = std::make_unique<ExLogPickerSource>();
    unitSource_->data.initDistUnit(cell.row().distUnit());
    unitSource_->selected = [this](int row, int /*component*/) {
        // Looked up by path at each turn, as the table may have given the row another cell since
        // the picker opened. The draft takes the unit at once; storing waits for endDistUnit().
        if (auto* c = unitCell()) {
            c->row().setDistUnit(ExLogPickerData::distUnitAtRow(row));
            c->showDistUnit();
        }
    };
    cell.distUnitField()->setTextColor(ctx_.ui.theme().clrBlueText);
    KVPickerSession::Actions actions;
    actions.ok = [this] { endDistUnit(true); };
    actions.cancel = [this] { endDistUnit(false); };
    auto setup = unitSource_->pickerSetup();
    unitPicker_->beginPicker(cell.distUnitField(), std::move(setup), std::move(actions));
    // The picked row stays in sight above the picker.
    sets_.scrollRowAboveKbd(&cell);
}

void ExLogRowEditor::endDistUnit(bool ok) {
    if (unitPicker_ && unitPicker_->isActive()) unitPicker_->end();
    if (auto* c = unitCell()) {
        if (c->distUnitField()) c->distUnitField()->setTextColor(ctx_.ui.theme().clrText);
        if (!ok) {
            c->row().dropDistUnit();
            c->showDistUnit();
        }
    }
    unitPath_.reset();
    // Keeping the unit saves it even when the row has no cell. A stored unit comes back through
    // distUnitStored().
    if (ok) session_.saveOrCancel();
}

// The unit belongs to the move, so its other sets must show it too: with sets 0 to 2 on screen and
// the unit picked in set 1, the rows of sets 0 and 2 are reloaded. The draft's own row is left
// out, as it shows the unit already, and so are the rows of a superset's other moves.
void ExLogRowEditor::distUnitStored(const ExLogSetRow& draft) {
    std::vector<ui::IndexPath> others;
    for (const auto& path : sets_.table().indexPathsForVisibleRows()) {
        const auto d = session_.rows().tableRowDataForIndexPath(path);
        if (d.move == draft.move() && d.elset != draft.set()) others.push_back(path);
    }
    if (others.empty()) return;
    // Deferred so that the save calling this finishes before the table changes. The token ties the
    // call to the editor, whose sets_ it uses.
    fnd::mainLoop().performAfter(
        0.01,
        [this, others] { sets_.table().reloadRows(others, ui::TableView::RowAnimation::None); },
        life_.token());
}

void ExLogRowEditor::noteChangedField(ExLogWgtSetCell& row, int32_t bit) {
    const auto path = session_.rows().indexPathForDraft(row.row());
    // A superset keeps the marks of its moves together in the state of its first move, where the
    // path tells the rows apart.
    const int64_t i =
        session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
    if (!path || i < 0) return;
    // Must run before the indexing below: with i at 2 the list needs three entries.
    session_.position().makeStatesUpToInd(i);
    auto& state = session_.position().moveStates()[static_cast<size_t>(i)];
    state.setChangedField(bit, *path);
    row.showChangedFields(state.rows[*path].fields);
}
