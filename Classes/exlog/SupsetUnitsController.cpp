/*
 * Shows one table row per superset move, with the exercise name and a two-segment unit switch. A
 * tap on a switch goes to the logic object's working copy, and rows are filled from that same
 * copy. Both buttons end in closeWithResult, where result 0 writes the copy into the moves and any
 * other result leaves them as they were. The table calls back into this object as its data source
 * and delegate.
 */
#include "Classes/exlog/SupsetUnitsController.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

SupsetUnitsController::SupsetUnitsController(const KVScreenContext& context,
                                             std::vector<std::shared_ptr<WMove>> moves)
    : KVMessageController("TableViewModal", context), logic_(std::move(moves)) {}

std::vector<ui::Outlet> SupsetUnitsController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel), ui::outlet("btnSave", btnSave),
            ui::outlet("tbl", tbl)};
}

void SupsetUnitsController::viewDidLoad() {
    // The buttons and the table are used below without null checks, so nothing may run after a
    // failed layout.
    if (layoutFailed()) return;
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    if (lblName) lblName->setText(fnd::localized("lb") + "/" + fnd::localized("kg"));
    tbl->setDataSource(this);
    tbl->setDelegate(this);
}

void SupsetUnitsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    fixNavItemSize();
}

void SupsetUnitsController::closeWithResult(std::int32_t result) {
    // The units are written before the base class closes the dialog, so whatever runs on closing
    // already reads the new ones.
    if (result == 0) logic_.apply();
    KVMessageController::closeWithResult(result);
}

int SupsetUnitsController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return static_cast<int>(logic_.count());
}

std::shared_ptr<ui::TableViewCell> SupsetUnitsController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    // A new cell is built on each request and keeps no state of its own; a row that is built again
    // shows the pending choice because it is read from logic_.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
    cell->setFrame({0, 0, table.bounds().width, 44});
    cell->contentView().setFrame({0, 0, table.bounds().width, 44});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto name = std::make_shared<ui::Label>(gfx::Rect{7, 0, 200, 44});
    name->setNumberOfLines(2);
    name->setFont(gfx::Font::system(16));
    name->setText(logic_.name(static_cast<size_t>(path.row)));
    context().ui.controlFactory().initHdrLbl(*name);
    cell->contentView().addSubview(name);
    // The order of the titles is the unit code: segment 0 is pounds and segment 1 kilograms.
    // Swapping them would store the wrong unit, since the index goes to the logic unchanged.
    auto units = std::make_shared<ui::SegmentedControl>(
        gfx::Rect{212, 7, 100, 30},
        std::vector<std::string>{fnd::localized("lb"), fnd::localized("kg")});
    units->setIdentifier("sgmUnits" + std::to_string(path.row));
    context().ui.headerFactory().initSgmUnits(*units, 0);
    updatingGUI_ = true;
    units->setSelectedSegmentIndex(logic_.unit(static_cast<size_t>(path.row)));
    updatingGUI_ = false;
    const auto row = static_cast<size_t>(path.row);
    // The handler outlives this call, so it captures the row number by value and not the path
    // reference. It is added after the stored unit has been selected.
    units->addTarget(this, ui::ValueChanged, [this, row](ui::Control& c) {
        if (updatingGUI_) return;
        logic_.switchUnit(row, static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
    });
    cell->contentView().addSubview(units);
    return cell;
}
