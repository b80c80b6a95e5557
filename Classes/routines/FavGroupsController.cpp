/*
 * Turns table, bar and keyboard events into calls on logic_, which holds the groups and the
 * editing state, and redraws from it afterwards. The edit/save button toggles editing through
 * setEditing, whereas going back while editing cancels it. The table's frame is recorded at the
 * first layout, and the keyboard code lifts the table from there and puts it back. What opening a
 * group or closing after a save means is left to the derived classes.
 */
#include "Classes/routines/FavGroupsController.h"

#include <cmath>
#include <cstdlib>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/FavEditCell.h"
#include "Classes/routines/WkFavSide.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// Has to equal what heightForRow returns, because the keyboard lift is worked out from it.
constexpr double kRowHeight = 44;

}  // namespace

template <class Side>
FavGroupsController<Side>::FavGroupsController(const KVScreenContext& context, bool picking,
                                               bool forEditing)
    : KVScreen("TableViewGrouped", context),
      logic_(context, picking, forEditing),
      editingOnLoad_(forEditing) {
    // One thin view per section for the header and one for the footer, made once and handed out by
    // viewForHeader and viewForFooter.
    for (int i = 0; i < 2; ++i) {
        for (auto* list : {&secHdrs_, &secFtrs_}) {
            auto v = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 0.1});
            v->setBackgroundColor(ctx_.ui.theme().clrTblSeparator);
            list->push_back(std::move(v));
        }
    }
    setupNavigationItem();
    logic_.resetData();
}

template <class Side>
FavGroupsController<Side>::~FavGroupsController() {
    // The keyboard callbacks capture this, so they must be gone before the object is, even when it
    // is destroyed without having disappeared first.
    keyboard_.stop();
}

template <class Side>
std::vector<ui::Outlet> FavGroupsController<Side>::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

template <class Side>
void FavGroupsController<Side>::viewDidLoad() {
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setRowHeight(kRowHeight);
    tbl->setBackgroundColor(gfx::Color::clear());
    // The empty footer adds 320 points of scrolling room below the last group, so that low rows
    // can be brought above the keyboard.
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 320}));
}

template <class Side>
void FavGroupsController<Side>::setupNavigationItem() {
    if (logic_.picking()) {
        titleView_ =
            ctx_.open.exlib.exPickNavigationItem(navigationItem(), Side::kPickIndex, false);
        // Leaving here means the save bar is not tied while picking: btnEditSave() is null then,
        // and showBtnEditSave changes nothing.
        return;
    }
    // Decided at compile time for each side. Only the routine bar is given a segment action.
    if constexpr (Side::kIsExercise) {
        titleView_ = ctx_.open.exlib.exSearchNavigationItem(
            navigationItem(), Side::kGroupsHelpTopic, 0, nullptr, {}, std::nullopt);
    } else {
        titleView_ = ctx_.open.routines.wkSearchNavigationItem(
            navigationItem(), Side::kGroupsHelpTopic, 0, this, [this](ui::Control& control) {
                // The cast is unchecked, so the bar must attach this action to a segmented control
                // and to no other kind.
                switchViewAction(static_cast<ui::SegmentedControl&>(control));
            });
    }
    if (!titleView_) return;
    editSaveBar_.tie(*titleView_, this, [this] { editSaveAction(); });
    showBtnEditSave();
}

template <class Side>
void FavGroupsController<Side>::switchViewAction(ui::SegmentedControl& control) {
    const int segment = control.selectedSegmentIndex();
    // Segment 0 and a missing selection keep this screen. Segment 1 lists the user's own routines
    // and segment 2 all of them, a choice that must be made before the list is shown.
    if (segment != 1 && segment != 2) return;
    ctx_.open.routines.listMyRoutines(segment == 1);
    ctx_.open.routines.showWorkoutsInSameView(true);
}

template <class Side>
void FavGroupsController<Side>::showBtnEditSave() {
    const bool editing = logic_.editing();
    editSaveBar_.show(ctx_.ui.controlFactory(), editing, fnd::localized(logic_.editSaveTitleKey()),
                      fnd::localized(logic_.backTitleKey()));
}

template <class Side>
void FavGroupsController<Side>::viewWillAppear(bool /*animated*/) {
    // The groups are read again before the table asks for them, so changes made on another screen
    // show up on return.
    logic_.resetData();
    if (tbl) tbl->reloadData();
}

template <class Side>
void FavGroupsController<Side>::viewDidLayoutSubviews() {
    if (!tbl || laidOut_) return;
    // Measured at the first layout only. A later layout may find the table lifted for the
    // keyboard, and that position would then be taken for the normal one. The values must be set
    // before schemeDidChange compares against them.
    laidOut_ = true;
    origY_ = tbl->frame().y;
    origH_ = tbl->frame().height;
    schemeDidChange();
    if (logic_.picking()) {
        if (auto* nav = navigationController()) nav->view().setBackgroundColor(ctx_.ui.clrBgnd());
    }
}

template <class Side>
void FavGroupsController<Side>::schemeDidChange() {
    if (!tbl) return;
    tbl->setSeparatorInset({0, 0, 0, 0});
    const gfx::Rect f = tbl->frame();
    // Before the first layout origH_ is still 0, and putting that back would give the table no
    // height.
    if (laidOut_ && (f.y != origY_ || f.height != origH_))
        tbl->setFrame({f.x, origY_, f.width, origH_});
}

template <class Side>
void FavGroupsController<Side>::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    keyboard_.start([this](double height) { keyboardWillShow(height); },
                    [this] { keyboardWillHide(); });
    // Waits until viewWillAppear has reset the data, and happens on the first appearance only, so
    // coming back later does not start editing again.
    if (editingOnLoad_) {
        editingOnLoad_ = false;
        setEditing(true, false);
    }
    screenDidAppear(!logic_.picking());
}

template <class Side>
void FavGroupsController<Side>::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    keyboard_.stop();
    screenWillDisappear();
}

template <class Side>
bool FavGroupsController<Side>::navBeforeBack() {
    if (logic_.editing()) {
        // The field is ended before the edits are cancelled, so that a last change it reports
        // still comes while editing is on. Going back is allowed in either case.
        if (pickedCell_) pickedCell_->stopEditing();
        pickedCell_ = nullptr;
        logic_.cancelEditing();
    }
    return true;
}

template <class Side>
void FavGroupsController<Side>::editSaveAction() {
    // Read first, because setEditing flips the state. On a screen opened for editing, the switch
    // is not animated and saving also closes it; elsewhere saving returns to browsing.
    const bool wasEditing = logic_.editing();
    setEditing(!wasEditing, !logic_.forEditing());
    if (wasEditing && logic_.forEditing()) closeAfterSave();
}

template <class Side>
void FavGroupsController<Side>::setEditing(bool editing, bool animated) {
    // Ending the field first lets its last text reach the group's name before leaveEditing runs.
    // The pointer is then dropped, since the reload below may give that cell to another group.
    if (!editing && pickedCell_) pickedCell_->stopEditing();
    pickedCell_ = nullptr;
    if (editing) {
        logic_.setEditing(true);
    } else {
        logic_.leaveEditing();
    }
    if (tbl) {
        tbl->setEditing(editing, animated);
        tbl->reloadData();
    }
    // Comes last, because the titles are taken from the editing state that logic_ has now.
    showBtnEditSave();
}

// ---- Table

template <class Side>
int FavGroupsController<Side>::numberOfRows(ui::TableView& /*table*/, int section) {
    return logic_.rows(section);
}

template <class Side>
std::shared_ptr<ui::TableViewCell> FavGroupsController<Side>::cellForRow(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<FavEditCell>(table.dequeueReusableCell("c"));
    const auto& theme = ctx_.ui.theme();
    if (!cell) {
        cell = std::make_shared<FavEditCell>("c");
        cell->setIsDark(theme.isDark());
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
        cell->lblName().setTextColor(theme.clrText);
        cell->lblCount().setTextColor(theme.clrGreyText);
        cell->setDelegate(this);
    }
    const auto group = logic_.group(path);
    cell->setGroup(group, group ? Side::count(*group) : 0);
    cell->setReadOnly(logic_.readOnly(path.section));
    cell->showData();
    // User groups have ids from 1 up; group 0 and negative ids keep their place and get no handle.
    cell->setShowsReorderControl(group && group->idn >= 1);
    rowBackground(*cell, path);
    return cell;
}

template <class Side>
void FavGroupsController<Side>::rowBackground(ui::TableViewCell& cell, const ui::IndexPath& path) {
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

template <class Side>
void FavGroupsController<Side>::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                                const ui::IndexPath& path) {
    // A selected cell keeps its look. Others are coloured again here, as the colour depends on the
    // row number, which can have changed since the cell was built.
    if (!cell.isSelected()) rowBackground(cell, path);
}

template <class Side>
bool FavGroupsController<Side>::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    // A row that can be moved but not deleted still has to count as editable; editingStyleForRow
    // then gives it no delete control.
    return logic_.canDelete(path) || logic_.canMove(path);
}

template <class Side>
bool FavGroupsController<Side>::canMoveRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return logic_.canMove(path);
}

template <class Side>
ui::TableViewCell::EditingStyle FavGroupsController<Side>::editingStyleForRow(
    ui::TableView& /*table*/, const ui::IndexPath& path) {
    return logic_.canDelete(path) ? ui::TableViewCell::EditingStyle::Delete
                                  : ui::TableViewCell::EditingStyle::None;
}

template <class Side>
void FavGroupsController<Side>::commitEditingStyle(ui::TableView& table,
                                                   ui::TableViewCell::EditingStyle style,
                                                   const ui::IndexPath& path) {
    // logic_ drops the group before the table drops the row, since the table expects numberOfRows
    // to match the deletion. If logic_ refuses, both stay as they are.
    if (style != ui::TableViewCell::EditingStyle::Delete || !logic_.commitDelete(path)) return;
    table.deleteRows({path}, ui::TableView::RowAnimation::None);
    // A table that is not editing means the row was deleted outside edit mode, with no Save to
    // follow, so the change is finished through leaveEditing at once.
    if (!table.isEditing()) setEditing(false, false);
}

template <class Side>
void FavGroupsController<Side>::moveRow(ui::TableView& /*table*/, const ui::IndexPath& from,
                                        const ui::IndexPath& to) {
    logic_.move(from, to);
}

template <class Side>
ui::IndexPath FavGroupsController<Side>::targetIndexPathForMove(ui::TableView& /*table*/,
                                                                const ui::IndexPath& from,
                                                                const ui::IndexPath& proposed) {
    // Asked during the drag, before moveRow, so the place where the row lands is the one logic_
    // settles on.
    return logic_.targetForMove(from, proposed);
}

template <class Side>
std::shared_ptr<ui::View> FavGroupsController<Side>::viewForHeader(ui::TableView& /*table*/,
                                                                   int section) {
    return section >= 0 && section < 2 ? secHdrs_[static_cast<size_t>(section)] : nullptr;
}

template <class Side>
std::shared_ptr<ui::View> FavGroupsController<Side>::viewForFooter(ui::TableView& /*table*/,
                                                                   int section) {
    return section >= 0 && section < 2 ? secFtrs_[static_cast<size_t>(section)] : nullptr;
}

template <class Side>
void FavGroupsController<Side>::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, false);
    const auto group = logic_.group(path);
    if (!group) return;
    if (logic_.picking()) {
        // Has to come first, as openPickedGroup is not told which group was picked.
        logic_.pickGroup(path);
        openPickedGroup();
    } else {
        openGroup(group->idn);
    }
}

// ---- Keyboard

template <class Side>
std::int32_t FavGroupsController<Side>::cellShouldBeginEditing(EditableTableViewCell& cell,
                                                               ui::TextField& /*field*/) {
    pickedCell_ = &cell;
    // With the keyboard already up, as when going from one name to another, the row is lifted
    // here. Otherwise the height is not known yet and keyboardWillShow does it.
    if (kbdHeight_ > 0) liftPickedRow();
    return 1;
}

template <class Side>
void FavGroupsController<Side>::keyboardWillShow(double height) {
    kbdHeight_ = std::trunc(height);
    liftPickedRow();
}

template <class Side>
void FavGroupsController<Side>::keyboardWillHide() {
    // Zero marks the keyboard as gone, which cellShouldBeginEditing relies on. The frame goes back
    // to the measured one, while the scroll position stays.
    kbdHeight_ = 0;
    if (!tbl || !laidOut_) return;
    const gfx::Rect f = tbl->frame();
    tbl->setFrame({f.x, origY_, f.width, origH_});
}

template <class Side>
void FavGroupsController<Side>::liftPickedRow() {
    // Needs a field in use and a measured frame; until the first layout origY_ and origH_ are only
    // zeros.
    if (!tbl || !pickedCell_ || !laidOut_) return;
    const auto path = tbl->indexPathForCell(pickedCell_);
    if (!path) return;
    // The last argument tells whether the table still stands at its measured y, that is, has not
    // been lifted yet.
    const auto lift =
        FavGroupsLogic<Side>::keyboardLift(kbdHeight_, origH_, path->row, kRowHeight,
                                           tbl->contentOffset().y, tbl->frame().y == origY_);
    // The lifted place is one row above the measured one: with origY_ at 64 the table goes to 20.
    if (lift.moveUp) KVGeometry::moveView(tbl.get(), origH_, origY_, origY_ - kRowHeight);
    // An unset offset leaves the scrolling alone. The scroll is animated only between
    // viewDidAppear and viewWillDisappear.
    if (lift.contentOffset) tbl->setContentOffset({0, *lift.contentOffset}, canAnimate_);
}

// The derived controllers link against these two instantiations, as the bodies are not in the
// header.
template class FavGroupsController<ExFavSide>;
template class FavGroupsController<WkFavSide>;
