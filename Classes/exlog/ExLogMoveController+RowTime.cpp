// The time of a set row: chosen in the shared picker view (hours, minutes and seconds, or
// minutes, seconds and tenths), never typed. The row bar's OK stores it, Cancel shows the stored
// set again; the bar's stopwatch and timer buttons are the row bar's.
#include <algorithm>
#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogPickerBar.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr int32_t kRowTimeIdn = 32;

int32_t rowTimeTmType(ExLogWgtSetCell& cell) {
    const auto& move = cell.row().move();
    return move && move->ex ? move->ex->getTmType() : 0;
}

}  // namespace

void ExLogMoveController::pickRowTime(ExLogWgtSetCell& cell) {
    auto* field = cell.field(kRowTimeIdn);
    if (updatingGUI_ || !tbl || !field) return;
    // What is being picked or typed ends first, as its OK would end it.
    if (pickedField_ || pickedRow_) pickerOK();
    if (unitPicker_ && unitPicker_->isActive()) endRowDistUnit(true);
    if (isViewLoaded()) view().endEditing();
    const auto path = tbl->indexPathForCell(&cell);
    if (!path) return;
    session_->updateDbIfDirty();
    pickedRow_ = PickedRow{*path, kRowTimeIdn};
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    const int32_t tmType = rowTimeTmType(cell);
    pickerSource_ = std::make_unique<ExLogPickerSource>();
    pickerSource_->data.initTimeTtl(static_cast<double>(cell.row().timeMs()) / 1000, tmType,
                                    ctx_.ui.lang());
    pickerSource_->selected = [this, tmType](int row, int component) {
        rowTimeChosen(tmType, component, row);
    };
    dimPickedFields();
    field->setTextColor(ctx_.ui.theme().clrBlueText);
    KVPickerSession::Actions actions;
    actions.ok = [this] { rowBarOK(); };
    actions.cancel = [this] { rowBarCancel(); };
    actions.now = [this] { rowBarThird(); };
    actions.type = [this](int segment) { rowBarType(segment); };
    auto setup = pickerSource_->pickerSetup();
    // The row shows the time itself; Cancel shows its stored set again.
    picker_->beginPicker(
        nullptr, std::move(setup), std::move(actions),
        ExLogPickerBar::make(ExLogScrolling::barFor(ExLogScrolling::Field::RowTime, "")));
    showPcrBtnStartIfNeeded();
    scrollTblAboveKbd();
}

void ExLogMoveController::rowTimeChosen(int32_t tmType, int component, int row) {
    auto* cell = pickedCell();
    if (updatingGUI_ || !cell || !pickedRow_ || pickedRow_->idn != kRowTimeIdn) return;
    const double seconds = static_cast<double>(cell->row().timeMs()) / 1000;
    const double chosen = ExLogPickerData::timeWithRow(seconds, tmType, component, row);
    cell->row().setTimeMs(std::llround(chosen * 1000));
    cell->showTime();
    showPcrBtnStartIfNeeded();
}

void ExLogMoveController::rowTimeOK(ExLogWgtSetCell& cell) {
    if (cell.row().timeChanged()) noteChangedField(cell, kRowTimeIdn);
    pane().showOrmLater();
}

void ExLogMoveController::showPcrBtnStartIfNeeded() {
    auto* cell = pickedCell();
    if (!cell || !pickedRow_) return;
    const int32_t idn = pickedRow_->idn;
    if ((idn != kRowTimeIdn && idn != 4) || !cell->field(idn)) return;
    // The row holds a rest as typed so far (the field takes the keystroke after this).
    const std::string text =
        idn == kRowTimeIdn ? cell->field(idn)->text() : cell->row().textForField(idn);
    KVControlFactory::button(ctx_.ui.pickers().btnPickerType(), "  " + (text.empty() ? "0" : text));
}
