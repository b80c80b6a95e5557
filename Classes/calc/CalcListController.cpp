/*
 * Shows the calculators as table rows and opens the one tapped. Loading connects the table to this
 * controller, which then supplies cells, colours them by theme and passes the tapped row number on
 * as the calculator's index. A layout pass or a theme change reloads the rows, while appearing and
 * disappearing show and hide the file number and store the navigation state. The table is an
 * outlet that may be absent, so code reaching it directly checks first.
 */
#include "Classes/calc/CalcListController.h"

#include "Classes/data/KVModel.h"
#include "Classes/measure/MsrProfile.h"
#include "Classes/shell/CalcOpeners.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr double kRowHeight = 50;
constexpr int kLabelTag = 1;

}  // namespace

CalcListController::CalcListController(const KVScreenContext& context)
    : ui::ViewController("TableViewPlain"), ctx_(context) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("hmMsr"), 0, 2, nullptr);
}

CalcListController::~CalcListController() {
    // The table is shared and may outlive this controller, so its pointers back to it are cleared
    // here.
    if (tbl) {
        tbl->setDataSource(nullptr);
        tbl->setDelegate(nullptr);
    }
}

std::vector<ui::Outlet> CalcListController::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

void CalcListController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setRowHeight(kRowHeight);
}

void CalcListController::viewDidLayoutSubviews() {
    // The rows are reloaded only when `keep` reports true; `schemeDidChange` then also restores
    // the kept frame.
    if (keptFrame_.keep(tbl.get())) schemeDidChange();
    ctx_.nav.fixSizeNavItem(navigationItem());
}

void CalcListController::viewDidAppear(bool) {
    // Restoring is switched off before the navigation state is saved, and the preferences are
    // written last.
    ctx_.nav.setRestoringGUI(false);
    ctx_.nav.showFileNum();
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

void CalcListController::viewWillDisappear(bool) {
    ctx_.nav.hideFileNum();
}

unsigned CalcListController::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientations();
}

void CalcListController::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->reloadData();
    // Comes after the reload, so the kept frame is applied to the refreshed table.
    keptFrame_.restore(tbl.get());
}

std::shared_ptr<ui::TableViewCell> CalcListController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("Calc");
    // Size, style and disclosure mark are set once per cell, since a reused one already has them.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "Calc");
        cell->setFrame({0, 0, table.frame().width, kRowHeight});
        ctx_.ui.cellFactory().initSimpleCell(*cell);
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
        cell->setIdentifier("cellCalc");
    }
    // The text is set on every call because a reused cell still carries its former row's title.
    // Row 3 reads the key "clc3n0"; a cell without a label under this tag stays untitled.
    if (auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kLabelTag))) {
        label->setText(fnd::localized("clc" + std::to_string(path.row) + "n0"));
        ctx_.ui.controlFactory().initTxtLbl(*label);
    }
    return cell;
}

void CalcListController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    const auto& theme = ctx_.ui.theme();
    // Stripes appear in the dark scheme only, odd rows light. Both branches set a colour, so a
    // reused cell can't keep the one from another row.
    if (theme.scheme() == KVTheme::kDarkScheme)
        cell.setBackgroundColor(path.row % 2 == 1 ? theme.clrRowLight : theme.clrRowDark);
    else
        cell.setBackgroundColor(theme.clrTblBgnd);
}

void CalcListController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    KVModel* kv = ctx_.data.kv();
    // With no open file the language alone decides: language 0 gives units 0 and any other gives
    // 1.
    const int units =
        kv ? MsrProfile::defMetricOrImperial(*kv, ctx_.ui.lang()) : (ctx_.ui.lang() == 0 ? 0 : 1);
    ctx_.open.calc.showCalculator(path.row, units);
}
