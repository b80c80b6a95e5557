/*
 * Shows one measurement's history as a table and turns taps, swipes and header switches into calls
 * on logic_, which holds the rows. The pattern is the same throughout: change logic_ first, then
 * refresh the header's goal or year where needed, then reload or animate the table, which reads
 * its rows back through cells_. Deleting a plain value in edit mode only takes out the row, and
 * the store is written when edit mode ends. Body-fat values ask first through an action sheet and
 * are written as soon as it is answered. Coming back to the screen reads the log again only if a
 * change counter moved or a value was opened.
 */
#include "Classes/measure/MsrLogDatesController.h"

#include <utility>

#include "Classes/context/CalcOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/MsrController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Marks the body-fat delete sheet, so that actionSheetDidDismiss ignores any other sheet.
constexpr int kMsrDatesAlertTag = 1;
constexpr double kMsrDatesDelay = 0.1;
// Body-fat screens take the units and gender of the values they open.
constexpr int kMsrDatesFatUnits = 4;
constexpr int kMsrDatesFatGender = 2;

}  // namespace

// logic_ is declared before cells_ and header_, so it is fully built when header_ receives it.
// Keep that order of members.
MsrLogDatesController::MsrLogDatesController(const KVScreenContext& context, int msrIdn, int side)
    : KVScreen("TableView", context),
      logic_(context, msrIdn, side),
      cells_(context),
      header_(context, logic_, *this, 0,
              {.changed = [this] { reloadData(); },
               .side =
                   [this](int side) {
                       logic_.switchSide(side);
                       reloadData();
                   },
               .year =
                   [this](int segment) {
                       logic_.switchYear(segment);
                       // The year switch is set up from the selected year, so it has to be
                       // refreshed after switchYear has changed it.
                       showYear();
                       reloadData();
                   }}) {
    header_.buildNavigationBar([this] { editSaveAction(); });
    showBtnEditSave();
    // logic_ has just read the log, so the counter noted here belongs to that reading and the
    // first appearance does not read it again without a change.
    msrSeen_ = measurementsSeen();
}

bool MsrLogDatesController::willReloadOnAppear() const {
    return reloadOnAppear_ || measurementsSeen() != msrSeen_;
}

// Without a model the result is 0, so two readings without one compare equal and cause no reload.
std::uint64_t MsrLogDatesController::measurementsSeen() const {
    const KVModel* kv = ctx_.data.kv();
    // A new day moves the log's relative dates.
    return kv ? kv->changes().generation({DataChange::Kind::Measurements, DataChange::Kind::Day})
              : 0;
}

std::vector<ui::Outlet> MsrLogDatesController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

// ---------------------------------------------------------------- building

void MsrLogDatesController::viewDidLoad() {
    if (!tbl) return;
    // When the layout has this extra view, it is removed and the table takes over the whole screen
    // area.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    tbl->setBackgroundColor(gfx::Color::clear());
    headerView_ = header_.build();
    showYear();
    tbl->setTableHeaderView(headerView_);
    // An empty, clear strip 80 points high, which lets the last row scroll clear of the bottom
    // edge.
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 80});
    footer->setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(footer);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->reloadData();
}

void MsrLogDatesController::setSelectedUnits(int units) {
    logic_.setSelectedUnits(units);
    // Before the view is loaded only logic_ needs the units; viewDidLoad later fills the table
    // from it.
    if (!isViewLoaded()) return;
    header_.showGoal();
    reloadData();
}

void MsrLogDatesController::showYear() {
    if (auto* years = header_.years())
        ctx_.ui.headerFactory().initSgmYear(*years, logic_.selectedYear());
}

void MsrLogDatesController::reloadData() {
    if (tbl) tbl->reloadData();
}

void MsrLogDatesController::showBtnEditSave() {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    if (ui::Button* edit = header_.editButton()) {
        if (editing_) {
            factory.initBtnBarDone(*edit);
            // Body-fat deletions are written as soon as the sheet is answered, so there is nothing
            // left to save and the button reads "Done". For other measurements this button is what
            // writes the pending deletions.
            KVControlFactory::button(*edit, fnd::localized(logic_.isFat() ? "Done" : "tbSave"));
        } else {
            factory.initBtnBarReg(*edit);
            KVControlFactory::button(*edit, fnd::localized("tbEdit"));
        }
        edit->setEnabled(!logic_.readOnly());
    }
    if (ui::Button* back = header_.backButton()) {
        editing_ ? factory.initBtnBarReg(*back) : factory.initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized(editing_ ? "tbCancel" : "tbBack"));
        NavBarTitleView::refitBarOf(*back);
    }
}

// ---------------------------------------------------------------- life cycle

void MsrLogDatesController::viewDidLayoutSubviews() {
    // Runs on the first layout only. The frame must be stored before schemeDidChange is called,
    // because that method puts the table back to origY_ and origH_.
    if (!laidOut_ && tbl) {
        laidOut_ = true;
        origY_ = tbl->frame().y;
        origH_ = tbl->frame().height;
        schemeDidChange();
    }
    // The header is made at the width the screen opened with; after a turn it takes the table's.
    if (tbl && headerView_ && headerView_->frame().width != tbl->frame().width) {
        gfx::Rect f = headerView_->frame();
        f.width = tbl->frame().width;
        headerView_->setFrame(f);
        // Assigning the header again makes the table take up its new size; changing the frame
        // alone does not move the rows.
        tbl->setTableHeaderView(headerView_);
    }
    fixNavItemSize();
}

void MsrLogDatesController::schemeDidChange() {
    if (!tbl) return;
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    if (headerView_) {
        headerView_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
        headerView_->setNeedsDisplay();
    }
    // Before the first layout origY_ and origH_ are still 0, and restoring them would collapse the
    // table to no height.
    if (laidOut_) {
        gfx::Rect f = tbl->frame();
        f.y = origY_;
        f.height = origH_;
        tbl->setFrame(f);
    }
    tbl->reloadData();
}

void MsrLogDatesController::viewWillAppear(bool /*animated*/) {
    if (!willReloadOnAppear()) return;
    // The flag and the counter are both settled together with the reading, so the next appearance
    // reloads only for something newer.
    reloadOnAppear_ = false;
    msrSeen_ = measurementsSeen();
    logic_.reload();
    header_.showGoal();
    reloadData();
}

void MsrLogDatesController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    screenDidAppear();
}

void MsrLogDatesController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    screenWillDisappear();
}

void MsrLogDatesController::hkShowNewMsr(int idn) {
    // News about other measurements does not touch this log.
    if (idn != logic_.msrIdn()) return;
    logic_.reload();
    header_.showGoal();
    reloadData();
}

// ---------------------------------------------------------------- editing and deleting

void MsrLogDatesController::editSaveAction() {
    setEditing(!editing_, true);
}

void MsrLogDatesController::setEditing(bool editing, bool animated) {
    // True only on a change from editing to not editing. Calling this with false while not editing
    // must not start a write.
    const bool leaving = editing_ && !editing;
    editing_ = editing;
    if (tbl) tbl->setEditing(editing, animated);
    // Reads editing_, so it has to come after the assignment above.
    showBtnEditSave();
    header_.setEnabled(!editing);
    if (leaving) leaveEditing();
}

// Ends with the store written and the rows rebuilt by doDelete, which also hides the indicator
// shown here. It serves both the save button and a swipe made outside edit mode.
void MsrLogDatesController::leaveEditing() {
    ctx_.ui.showActIndWithOptions(4);
    // The activity indicator shows before the store is written.
    fnd::mainLoop().performAfter(
        kMsrDatesDelay, [this] { doDelete(); }, lifetimeToken());
}

// applyDeletes reads the log again and replaces the rows, so the goal and the table are refreshed
// after it, never before.
void MsrLogDatesController::doDelete() {
    logic_.applyDeletes();
    header_.showGoal();
    reloadData();
    ctx_.ui.hideActIndMsg();
}

bool MsrLogDatesController::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    // Month rows are headings and cannot be deleted, and a read-only log allows no deletion at
    // all.
    return !logic_.readOnly() && logic_.kindAt(path.row) == MsrLogDatesLogic::Kind::Day;
}

ui::TableViewCell::EditingStyle MsrLogDatesController::editingStyleForRow(
    ui::TableView& table, const ui::IndexPath& path) {
    return canEditRow(table, path) ? ui::TableViewCell::EditingStyle::Delete
                                   : ui::TableViewCell::EditingStyle::None;
}

void MsrLogDatesController::commitEditingStyle(ui::TableView& table,
                                               ui::TableViewCell::EditingStyle style,
                                               const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete || !canEditRow(table, path)) return;
    // A body-fat value may have been saved together with others, so the user chooses between this
    // value and all of them. The row number waits in pathDelete_ until the sheet closes.
    if (logic_.isFat()) {
        pathDelete_ = path.row;
        auto sheet = QZAlertManage::actionSheet(
            fnd::localized("msrFatDelWhat"), this,
            ui::Device::isTablet() ? std::nullopt : std::optional(fnd::localized("Cancel")),
            fnd::localized("msrFatDelAll"), {fnd::localized("msrFatDelThis")});
        sheet->setTag(kMsrDatesAlertTag);
        sheet->showInView(&view());
        if (!editing_) {
            // A swipe: nothing is pending, so leaving edit mode only re-enables the controls.
            table.setEditing(false, false);
            showBtnEditSave();
            header_.setEnabled(true);
        }
        return;
    }
    // The row must leave logic_ before the table animates: deleteRows expects numberOfRows to be
    // already one lower. With 12 rows, rowCount has to give 11 by then.
    if (!logic_.removeRow(path.row)) return;
    table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
    // A swipe outside edit mode has no save button to wait for, so it is written straight away. In
    // edit mode the day stays pending until setEditing(false).
    if (!editing_) {
        table.setEditing(false, false);
        leaveEditing();
    }
}

void MsrLogDatesController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    // Taken and cleared first, so that no way out of this method leaves an old row behind for the
    // next sheet.
    const auto row = pathDelete_;
    pathDelete_.reset();
    // A negative index or the cancel button means no choice. The row is checked again because the
    // rows may have been rebuilt while the sheet was open.
    if (sheet.tag() != kMsrDatesAlertTag || !row || buttonIndex < 0 ||
        buttonIndex == sheet.cancelButtonIndex() ||
        logic_.kindAt(*row) != MsrLogDatesLogic::Kind::Day)
        return;
    // This writes to the store at once and may change more than one row, so the whole table is
    // reloaded instead of fading one out.
    if (buttonIndex == sheet.destructiveButtonIndex()) {
        logic_.deleteAllSavedWith(*row);
        header_.showGoal();
        reloadData();
        return;
    }
    // Only this value goes: the row fades out and doDelete writes it immediately, in edit mode
    // too.
    if (!logic_.removeRow(*row)) return;
    if (tbl) tbl->deleteRows({ui::IndexPath{0, *row}}, ui::TableView::RowAnimation::Fade);
    doDelete();
}

// ---------------------------------------------------------------- opening a value

void MsrLogDatesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                            const ui::IndexPath& path) {
    cell.setLayoutMargins({});
    // Leaves a selected row's background as it is.
    if (!cell.isSelected()) cell.setBackgroundColor(cells_.background(logic_, path.row));
}

int MsrLogDatesController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return logic_.rowCount();
}

std::shared_ptr<ui::TableViewCell> MsrLogDatesController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    return cells_.cell(table, logic_, path.row);
}

void MsrLogDatesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    if (path.row >= logic_.rowCount()) return;
    // Opening or closing a month shifts the rows below it, hence the full reload. False means the
    // row is not a month, and the tap goes on to openValue.
    if (logic_.toggleMonth(path.row)) {
        table.reloadData();
        return;
    }
    table.deselectRow(path, true);
    openValue(path.row);
}

void MsrLogDatesController::openValue(int row) {
    const LogDay* day = logic_.dayAt(row);
    if (!day || logic_.readOnly()) return;
    // Body-fat values open in the calculator for the method that fits the value's date; other
    // measurements open in their own entry screen.
    if (logic_.isFat()) {
        ctx_.open.calc.showFatCalc(logic_.fatMethodAt(day->date), kMsrDatesFatUnits,
                                   kMsrDatesFatGender, day->date, true, false);
    } else if (auto* nav = navigationController()) {
        nav->pushViewController(std::make_shared<MsrController>(ctx_, logic_.msrIdn(),
                                                                logic_.selectedUnits(), day->date),
                                true);
    }
    // Read again when back from the entry, as when it was first shown.
    reloadOnAppear_ = true;
}

// ---------------------------------------------------------------- dialogs

void MsrLogDatesController::kvMessageDidClose(KVMessageController& dialog) {
    // The header handles its dialogs itself; the screen only passes the closing on.
    header_.dialogDidClose(dialog);
}
