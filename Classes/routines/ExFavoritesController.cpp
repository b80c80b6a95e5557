/*
 * Fills the table of one favourites group's exercises and leads from a row either to the details
 * page or to the logging options. Table rows and both actions take their exercise from
 * logic_.item(row), and an action ends there when it gives nothing. Opening details stores the row
 * in logic_; the next viewWillAppear takes it back out and refreshes that one picture, unless a
 * reload has already rebuilt the whole list.
 */
#include "Classes/routines/ExFavoritesController.h"

#include <algorithm>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/AltReorderPicTableViewCell.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"

ExFavoritesController::ExFavoritesController(const KVScreenContext& context)
    : FavItemsController<ExFavSide>(context) {}

void ExFavoritesController::viewWillAppear(bool /*animated*/) {
    // Filters put back are no write the exercise store hears: the list is dropped here.
    if (logic_.applyCachedFilterIfNeeded()) ctx_.open.exlib.invalidateExHeaders();
    // Both reloads run before either result is tested. Joined as one || expression, a true first
    // result would skip the second and leave the shared exercise list stale.
    const bool favsLoaded = logic_.reloadIfNeeded();
    const bool listLoaded = ctx_.open.exlib.reloadExHeadersIfNeeded();
    if (favsLoaded || listLoaded) {
        reloadList();
        return;
    }
    // -1 means no details page was opened from here. The mark is cleared before use, so one visit
    // to the page leads to one picture refresh.
    const int row = logic_.lastDetailsRow();
    if (row == -1) return;
    logic_.setLastDetailsRow(-1);
    const auto ex = logic_.item(row);
    // Negative ids are the custom exercises, the ones whose picture can have changed. A row
    // without a cell on screen needs nothing here, as cellForRow sets the picture when it builds
    // the row.
    if (!ex || ex->idn >= 0 || !tbl) return;
    if (auto* cell = tbl->cellForRow({0, row})) showPicForEx(*ex, *cell);
}

std::shared_ptr<ui::TableViewCell> ExFavoritesController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    auto cell =
        std::dynamic_pointer_cast<AltReorderPicTableViewCell>(table.dequeueReusableCell("c"));
    const auto& theme = ctx_.ui.theme();
    if (!cell) {
        cell = std::make_shared<AltReorderPicTableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({0, 0, 320, 60});
        cell->setIsDark(theme.isDark());
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
        ctx_.ui.cellFactory().initExCell(*cell, 2);
        // The action is added once, when the cell is made, because a reused cell keeps it. It
        // looks the row up at the tap: by then the cell may show another row than the one it was
        // made for.
        if (auto* button = dynamic_cast<ui::Button*>(
                cell->contentView().viewWithTag(KVCellFactory::TagExButton))) {
            button->addTarget(this, ui::TouchUpInside,
                              [this](ui::Control& b) { exRunAction(rowOfButton(b)); });
        }
    }
    const auto ex = logic_.item(path.row);
    if (!ex) return cell;
    if (auto* name =
            dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(KVCellFactory::TagExName))) {
        name->setText(ex->name);
        // Two choices make the colour: exType 2 picks the Wgt pair, other types the Car pair, and
        // a negative id picks the custom one of the pair. So type 2 with id -5 gets clrWgtCust,
        // and type 1 with id 7 gets clrCarSys.
        if (ex->exType == 2)
            name->setTextColor(ex->idn < 0 ? theme.clrWgtCust : theme.clrWgtSys);
        else
            name->setTextColor(ex->idn < 0 ? theme.clrCarCust : theme.clrCarSys);
    }
    showPicForEx(*ex, *cell);
    cell->setShowsReorderControl(true);
    rowBackground(*cell, path.row);
    return cell;
}

void ExFavoritesController::showPicForEx(const ExerciseHdr& ex, ui::TableViewCell& cell) {
    if (auto* picture = dynamic_cast<ui::ImageView*>(
            cell.contentView().viewWithTag(KVCellFactory::TagExPicture)))
        picture->setImage(ctx_.open.exlib.imgSmallForEx(ex));
}

int ExFavoritesController::rowOfButton(ui::Control& button) const {
    auto* cell = KVGeometry::findParentTableCell(&button);
    // -1 stands for no row, and exRunAction hands it to logic_.item as it is.
    if (!cell || !tbl) return -1;
    const auto path = tbl->indexPathForCell(cell);
    return path ? path->row : -1;
}

void ExFavoritesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, false);
    exInfoAction(path.row);
}

void ExFavoritesController::exInfoAction(int row) {
    // The row's exercise is the one of this screen's list, whose order the user may have
    // changed without saving yet; the details page walks the shared list.
    const auto ex = logic_.item(row);
    if (!ex) return;
    const ExerciseHdrList* list = ctx_.open.exlib.exHeaders();
    if (!list) return;
    const auto& shared = *list;
    // The search compares pointers, so it finds the same object and not merely an equal id. With
    // A, B, C shared and C dragged to the top here, row 0 is C and the page opens at index 2.
    const auto found = std::find(shared.begin(), shared.end(), ex);
    if (found == shared.end()) return;
    // Stored only once the exercise is found, so a tap that opens nothing leaves no row to
    // refresh.
    logic_.setLastDetailsRow(row);
    ctx_.open.exlib.showExerciseDetailsForListInd(found - shared.begin());
}

void ExFavoritesController::exRunAction(int row) {
    const auto ex = logic_.item(row);
    if (!ex) return;
    if (tbl) tbl->selectRow(ui::IndexPath{0, row}, false, ui::TableView::ScrollPosition::None);
    // The options call is given no exercise, so the row's exercise has to be loaded before it.
    ctx_.open.exlib.exLoadIdn(ex->idn, 0);
    ctx_.open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
}
