/*
 * Fills the table of favourite routines and reacts to taps on it. Both paths look the row up in
 * the inherited `logic_`: drawing copies the routine's name and properties into labels that the
 * cell factory placed in the cell, and a tap passes the routine's id on to the routines opener.
 */
#include "Classes/routines/WkFavoritesController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/entities/AppShared.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"

WkFavoritesController::WkFavoritesController(const KVScreenContext& context)
    : FavItemsController<WkFavSide>(context) {}

void WkFavoritesController::viewWillAppear(bool /*animated*/) {
    // The table is rebuilt only when `logic_` reports a reload, so coming back to an unchanged
    // list leaves it alone.
    if (logic_.reloadIfNeeded()) reloadList();
}

std::shared_ptr<ui::TableViewCell> WkFavoritesController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    // A dequeued cell of another type casts to null and is then replaced just like a missing one.
    auto cell =
        std::dynamic_pointer_cast<AltReorderPicTableViewCell>(table.dequeueReusableCell("c"));
    const auto& theme = ctx_.ui.theme();
    if (!cell) {
        cell = std::make_shared<AltReorderPicTableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({10, 0, 305, 54});
        cell->contentView().setFrame({10, 0, 305, 54});
        cell->setIsDark(theme.isDark());
        ctx_.ui.cellFactory().initWkHdrView(cell->contentView());
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    const auto wk = logic_.item(path.row);
    if (!wk) return cell;
    auto& content = cell->contentView();
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagWkHdrTitle))) {
        name->setText(wk->name);
        // The colour is set on every pass, because a reused cell still carries the ink of its
        // former row.
        name->setTextColor(wk->idn < 0 ? theme.clrBlueText : theme.clrText);
    }
    if (auto* props =
            dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagWkHdrSubtitle))) {
        props->setText(AppShared::getWkPropsDescription(*wk, true));
        props->setTextColor(theme.clrGreyText);
    }
    cell->setShowsReorderControl(true);
    rowBackground(*cell, path.row);
    return cell;
}

void WkFavoritesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, false);
    if (const auto wk = logic_.item(path.row))
        ctx_.open.routines.showWorkoutDetailsForIdn(wk->idn, false, false);
}
