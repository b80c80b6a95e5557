// The distance unit of a set row: chosen in the shared picker view, stored into the row's move
// (every set of a move shares its unit), and then shown by the move's other rows.
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

ExLogWgtSetCell* ExLogMoveController::unitCell() {
    if (!tbl || !unitPath_) return nullptr;
    return dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(*unitPath_));
}

void ExLogMoveController::pickRowDistUnit(ExLogWgtSetCell& cell) {
    if (updatingGUI_ || !tbl || !cell.distUnitField()) return;
    // A header or row field being picked or typed ends first.
    if (pickedField_)
        pickerOK();
    else if (pickedRow_)
        rowBarOK();
    if (unitPicker_ && unitPicker_->isActive()) endRowDistUnit(true);
    if (isViewLoaded()) view().endEditing();
    unitPath_ = tbl->indexPathForCell(&cell);
    if (!unitPath_) return;
    if (!unitPicker_) unitPicker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    unitSource_ = std::make_unique<ExLogPickerSource>();
    unitSource_->data.initDistUnit(cell.row().distUnit());
    unitSource_->selected = [this](int row, int /*component*/) {
        if (auto* c = unitCell()) {
            c->row().setDistUnit(ExLogPickerData::distUnitAtRow(row));
            c->showDistUnit();
        }
    };
    cell.distUnitField()->setTextColor(ctx_.ui.theme().clrBlueText);
    KVPickerSession::Actions actions;
    actions.ok = [this] { endRowDistUnit(true); };
    actions.cancel = [this] { endRowDistUnit(false); };
    auto setup = unitSource_->pickerSetup();
    unitPicker_->beginPicker(cell.distUnitField(), std::move(setup), std::move(actions));
    // The picked row stays in sight above the picker.
    scrollRowAboveKbd(&cell);
}

void ExLogMoveController::endRowDistUnit(bool ok) {
    if (unitPicker_ && unitPicker_->isActive()) unitPicker_->end();
    if (auto* c = unitCell()) {
        if (c->distUnitField()) c->distUnitField()->setTextColor(ctx_.ui.theme().clrText);
        if (!ok) {
            c->row().dropDistUnit();
            c->showDistUnit();
        }
    }
    unitPath_.reset();
    if (ok) session_->updateDbIfDirty();
}

void ExLogMoveController::rowDistUnitStored(const ExLogSetRow& draft) {
    if (!tbl) return;
    std::vector<ui::IndexPath> others;
    for (const auto& path : tbl->indexPathsForVisibleRows()) {
        const auto d = session_->tableRowDataForIndexPath(path);
        if (d.move == draft.move() && d.elset != draft.set()) others.push_back(path);
    }
    if (others.empty()) return;
    fnd::mainLoop().performAfter(
        0.01,
        [this, others] {
            if (tbl) tbl->reloadRows(others, ui::TableView::RowAnimation::None);
        },
        life_.token());
}
