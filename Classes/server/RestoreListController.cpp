/*
 * Shows backups in a table that can be sorted three ways, edited to delete rows, and tapped to
 * open the restore of one backup. Two lists point to the same backup objects: raw_ keeps what was
 * received, sorted_ is what the table shows. Deleting a row marks the shared object and drops it
 * from sorted_ only. When editing ends, the marks are submitted through raw_, and a refused
 * deletion rebuilds sorted_ from raw_.
 */
#include "Classes/server/RestoreListController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerEditBar.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/RestoreFileController.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr int kListBackButton = 2;
// newRowCell gives the two labels these tags and cellForRow finds them again by the same numbers,
// which also works for a reused cell.
constexpr int kTitleTag = 1;
constexpr int kDateTag = 2;
// The header background of the dark scheme's tables.
constexpr int kDarkSchemeHdrType = 7;

// Lays out a row for a width of 320: the title spans x 5 to 145 and the date 150 to 315, growing
// with the cell. The identifier "c" must stay the one cellForRow dequeues with, or no cell would
// be reused.
std::shared_ptr<ui::TableViewCell> newRowCell(const KVControlFactory& factory, double height) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
    cell->setFrame({0, 0, 320, height});
    auto title = std::make_shared<ui::Label>(gfx::Rect{5, 0, 140, height});
    KVControlFactory::initNewLbl(*title, std::nullopt, gfx::Font::system(16), kTitleTag);
    factory.initHdrLbl(*title);
    auto date = std::make_shared<ui::Label>(gfx::Rect{150, 0, 165, height});
    KVControlFactory::initNewLbl(*date, std::nullopt, gfx::Font::boldSystem(14), kDateTag);
    factory.initTxtLbl(*date);
    // The editing control and the disclosure mark leave the date less room on a narrow phone.
    date->setAdjustsFontSizeToFitWidth(true);
    // The 14-point date may shrink to about 9.8 points (14 * 0.7).
    date->setMinimumScaleFactor(0.7);
    date->setAutoresizingMask(ui::FlexibleWidth);
    cell->contentView().addSubview(title);
    cell->contentView().addSubview(date);
    return cell;
}

// The cast gives null both for a missing tag and for a view that is no label; in either case the
// cell stays as it is.
void setLabel(ui::TableViewCell& cell, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(tag)))
        label->setText(text);
}

}  // namespace

// The button has to exist before the title view is built, and titleView_ must be set before the
// closing showBtnEditSave, which uses both. The layout's views are still null here, so only the
// callback, which runs later, may touch the table.
RestoreListController::RestoreListController(const KVScreenContext& context,
                                             BackupListing::Backups backups, bool myFiles,
                                             BackupListing::Sharing sharing)
    : KVScreen("RestoreList", context),
      listing_(context),
      activity_(context.ui),
      raw_(std::move(backups)),
      sorted_(raw_),
      myFiles_(myFiles),
      sharing_(sharing) {
    btnEditSave_ = std::make_shared<ui::Button>(gfx::Rect{0, 0, 50, 30});
    btnEditSave_->setIdentifier("btnEditSave");
    ctx_.ui.controlFactory().initBtnBarReg(*btnEditSave_);
    btnEditSave_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { editSaveAction(); });
    // Without an open model the login is empty and the title ends after the colon.
    const std::string login =
        ctx_.data.kv() != nullptr ? KVServerLogin(*ctx_.data.kv()).login() : std::string();
    // Only a list of own files hands the edit button to the bar; for a friend's list the button
    // exists but is not passed on.
    const auto titleView =
        ctx_.nav.navigationItem(navigationItem(), fnd::localized("Files") + ": " + login, 0,
                                kListBackButton, myFiles_ ? btnEditSave_ : nullptr);
    // The local shared_ptr ends with the constructor, so this raw pointer relies on another owner
    // to keep the title view alive.
    titleView_ = titleView.get();
    // Runs when a deletion has been answered. After a success the rows are already gone from
    // sorted_, so only the activity display has to end.
    listing_.onDeleted = [this](bool deleted) {
        activity_.hide();
        if (deleted) return;
        // The refused rows come back.
        sorted_ = raw_;
        sort();
        tbl->reloadData();
        showBtnEditSave();
    };
    showBtnEditSave();
}

RestoreListController::~RestoreListController() {
    // The deletion callback captures this and reaches into the activity, the lists and the table,
    // so the request is given up while all of them still exist. A deletion still running would
    // otherwise also leave its activity on display.
    listing_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
}

std::vector<ui::Outlet> RestoreListController::layoutOutlets() {
    return {ui::outlet("vHdrBgnd", vHdrBgnd), ui::outlet("sgmSort", sgmSort),
            ui::outlet("tbl", tbl), ui::outlet("lblProgress", lblProgress),
            ui::outlet("progressView", progressView)};
}

void RestoreListController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
    // cellForRow passes this height on to newRowCell, so it has to be set before the first row is
    // built.
    tbl->setRowHeight(44);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    sgmSort->addTarget(this, ui::ValueChanged, [this](ui::Control&) { sortAction(); });
    activity_.setControls({.root = &view(),
                           .progress = progressView,
                           .status = lblProgress,
                           .actions = {btnEditSave_.get()}});
    // The flag makes sortAction return at once should selecting the segment report a change. The
    // segment must be selected before sort(), which reads it; no reload is needed yet, as the
    // first layout does one.
    updatingGUI_ = true;
    sgmSort->setSelectedSegmentIndex(0);
    sort();
    updatingGUI_ = false;
}

void RestoreListController::viewDidLayoutSubviews() {
    // The first layout pass applies the colours and, through schemeDidChange, reloads the rows;
    // later passes only adjust the bar.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void RestoreListController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setSeparatorColor(theme.clrTblSeparator);
    vHdrBgnd->setHdrtype(theme.isDark() ? kDarkSchemeHdrType : 0);
    sgmSort->setTintColor(theme.clrSegmentTint);
    ctx_.ui.controlFactory().initHdrLbl(*lblProgress);
    tbl->reloadData();
}

void RestoreListController::viewDidAppear(bool) {
    screenDidAppear();
}

void RestoreListController::viewWillDisappear(bool) {
    screenWillDisappear();
}

// Retitles the three segments and reorders sorted_, leaving raw_ alone. The segment index is cast
// straight to BackupListing::Sort, so the segments must keep the order of the enum's values 0 to
// 2. It does not redraw: callers with rows on display reload the table themselves.
void RestoreListController::sort() {
    const bool recentFirst = ctx_.data.prefsRef().scrRecentFirst;
    const auto selected = static_cast<BackupListing::Sort>(sgmSort->selectedSegmentIndex());
    for (int i = 0; i < 3; ++i)
        sgmSort->setTitle(
            BackupListing::sortTitle(static_cast<BackupListing::Sort>(i), selected, recentFirst),
            i);
    BackupListing::sort(sorted_, selected, recentFirst);
}

void RestoreListController::sortAction() {
    if (updatingGUI_) return;
    sort();
    tbl->reloadData();
}

int RestoreListController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(sorted_.size());
}

std::shared_ptr<ui::TableViewCell> RestoreListController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("c");
    if (!cell) cell = newRowCell(ctx_.ui.controlFactory(), table.rowHeight());
    const auto& backup = *sorted_.at(path.row);
    setLabel(*cell, kTitleTag, BackupListing::rowTitle(backup));
    const auto shown =
        fnd::DateFormatter::withPattern(BackupListing::datePattern(ctx_.data.dateFormats()));
    // A zero dtUsr gives an empty text, which also wipes the date a reused cell showed before.
    setLabel(*cell, kDateTag, backup.dtUsr != 0 ? shown.format(backup.dtUsr) : "");
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

void RestoreListController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                            const ui::IndexPath& path) {
    // The colour depends on the row's position, so it is set at each display and not when the cell
    // is built; a selected cell keeps the background it has.
    if (!cell.isSelected()) cell.setBackgroundColor(ctx_.ui.theme().rowBgndColor(path.row));
}

void RestoreListController::commitEditingStyle(ui::TableView& table,
                                               ui::TableViewCell::EditingStyle style,
                                               const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete ||
        path.row >= static_cast<int>(sorted_.size()))
        return;
    // The mark goes on first, while sorted_ still leads to the object; raw_ keeps it and so sees
    // the mark. The entry must then be erased before deleteRows, so that numberOfRows already
    // gives the new count: deleting one of five rows has to leave four.
    sorted_[path.row]->tag = 1;
    sorted_.erase(sorted_.begin() + path.row);
    table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
}

void RestoreListController::didSelectRow(ui::TableView&, const ui::IndexPath& path) {
    if (path.row >= static_cast<int>(sorted_.size())) return;
    ctx_.nav.addViewController(
        std::make_shared<RestoreFileController>(ctx_, sorted_[path.row], myFiles_, sharing_));
}

void RestoreListController::editSaveAction() {
    setEditing(!editing_);
}

// Starting clears the marks of an earlier round, so that only rows removed in this one count.
// Ending hands raw_ to the listing, and only if that returns true does the activity appear, to be
// hidden again by onDeleted.
void RestoreListController::setEditing(bool editing) {
    editing_ = editing;
    tbl->setEditing(editing, true);
    if (editing) {
        for (const auto& backup : raw_) backup->tag = 0;
        tbl->reloadData();
    } else if (listing_.deleteMarked(raw_)) {
        activity_.show(fnd::localized("srvDoingDelBackup"));
    }
    showBtnEditSave();
}

void RestoreListController::showBtnEditSave() {
    // The bar's back button still leaves without sending the deletion; it only reads as Cancel.
    KVServerEditBar::show(ctx_.ui.controlFactory(), titleView_, *btnEditSave_, editing_,
                          !sorted_.empty());
}
