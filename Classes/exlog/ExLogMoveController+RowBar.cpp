// The picker bar over a set row's field: OK and Cancel, the percent calculator on a weight, the
// timers on a time (picked, +RowTime.cpp) or rest.
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlib/ExLogValsLogic.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogPickerBar.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVPickerSession.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

ExLogScrolling::Field rowBarField(int32_t idn) {
    using Field = ExLogScrolling::Field;
    if (ExLogValsLogic::isWeightValue(idn)) return Field::RowWeight;
    switch (idn) {
        case ExLogValsLogic::kRest:
            return Field::RowRest;
        case ExLogValsLogic::kTime:
            return Field::RowTime;
        case ExLogValsLogic::kCalories:
            return Field::Calories;
        default:
            return Field::Other;
    }
}

}  // namespace

ExLogWgtSetCell* ExLogMoveController::pickedCell() const {
    if (!pickedRow_ || !tbl) return nullptr;
    return dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(pickedRow_->path));
}

bool ExLogMoveController::rowFieldBeginEditing(ExLogWgtSetCell& cell, int32_t idn) {
    if (updatingGUI_ || !tbl) return false;
    const auto path = tbl->indexPathForCell(&cell);
    if (!path) return true;
    // A header field being picked or typed, or a row's picked time, ends first.
    if (pickedField_ || (pickedRow_ && pickedRow_->idn == ExLogValsLogic::kTime)) pickerOK();
    pickedRow_ = PickedRow{*path, idn};
    // The row being typed in is the selected one, marked as such.
    tbl->selectRow(*path, false, ui::TableView::ScrollPosition::None);
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    const auto field = rowBarField(idn);
    std::string third;
    if (field == ExLogScrolling::Field::Calories) {
        const auto& move = cell.row().move();
        third = ExLogCardioValues::calBtnTitle(move && move->caltype != 0 ? move->caltype : 1);
    }
    KVPickerSession::Actions actions;
    actions.ok = [this] { rowBarOK(); };
    actions.cancel = [this] { rowBarCancel(); };
    actions.now = [this] { rowBarThird(); };
    actions.type = [this](int segment) { rowBarType(segment); };
    picker_->beginTyping(nullptr, std::move(actions),
                         ExLogPickerBar::make(ExLogScrolling::barFor(field, third)));
    showPcrBtnStartIfNeeded();
    return true;
}

bool ExLogMoveController::rowFieldDidEndEditing(ExLogWgtSetCell& cell, int32_t idn) {
    // The row may be on its way out of the table (scrolled away): its set tells where it was.
    if (pickedRow_ && pickedRow_->idn == idn &&
        session_->indexPathForDraft(cell.row()) == pickedRow_->path) {
        pickedRow_.reset();
        if (picker_ && picker_->isActive()) picker_->end();
        restoreOrigContentPos();
        enableScrollingIfNeeded();
    }
    return !cancellingRow_;
}

void ExLogMoveController::rowBarOK() {
    auto* cell = pickedCell();
    const int32_t idn = pickedRow_ ? pickedRow_->idn : 0;
    pickedRow_.reset();
    if (picker_ && picker_->isActive()) picker_->end();
    dimPickedFields();
    if (cell && idn == ExLogValsLogic::kTime) rowTimeOK(*cell);
    // Ending the edit stores the row and offers the weight to the sets of its run.
    if (auto* field = cell ? cell->field(idn) : nullptr; field && field->isEditing())
        field->resignFirstResponder();
    session_->updateDbIfDirty();
    restoreOrigContentPos();
}

void ExLogMoveController::rowBarCancel() {
    auto* cell = pickedCell();
    const auto picked = pickedRow_;
    pickedRow_.reset();
    if (picker_ && picker_->isActive()) picker_->end();
    dimPickedFields();
    restoreOrigContentPos();
    if (!cell || !picked) return;
    // The row shows its stored set again; what was typed is dropped.
    const auto d = session_->tableRowDataForIndexPath(picked->path);
    cell->row().discard();
    cell->setRow(cell->row(), d.setInd);
    if (auto* field = cell->field(picked->idn); field && field->isEditing()) {
        cancellingRow_ = true;
        field->resignFirstResponder();
        cancellingRow_ = false;
    }
}

void ExLogMoveController::rowBarThird() {
    if (!pickedRow_) return;
    const auto picked = *pickedRow_;
    if (ExLogValsLogic::isWeightValue(picked.idn)) {
        rowBarOK();
        setDialogs_->openPcnt(picked.path, false);
    } else if (picked.idn == ExLogValsLogic::kTime) {
        // The set's stopwatch.
        auto* cell = pickedCell();
        rowBarOK();
        timerBar_->rowExTimerStart(cell, true);
    } else if (picked.idn == ExLogValsLogic::kCalories) {
        rowBarOK();
        openMoveMet();
    }
}

void ExLogMoveController::rowBarType(int /*segment*/) {
    if (!pickedRow_) return;
    const auto picked = *pickedRow_;
    auto* cell = pickedCell();
    rowBarOK();
    if (ExLogValsLogic::isWeightValue(picked.idn)) {
        setDialogs_->openPcnt(picked.path, true);
    } else if (picked.idn == ExLogValsLogic::kTime) {
        timerBar_->rowExTimerStart(cell, false);
    } else if (picked.idn == ExLogValsLogic::kRest && cell != nullptr) {
        ctx_.timers.stopTimer(0);
        if (timerBar_->startTimerInd(1, 0, false, cell)) timerBar_->showTimerLater(1);
    }
}
