#include "Classes/server/RestoreListController.h"

#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/ProgressView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr int kListBackButton = 2;

}  // namespace

RestoreListController::RestoreListController(const KVScreenContext& context,
                                             BackupListing::Backups backups, bool myFiles,
                                             BackupListing::Sharing sharing)
    : ui::ViewController("RestoreList"),
      ctx_(context),
      listing_(context),
      activity_(context.ui),
      raw_(std::move(backups)),
      sorted_(raw_),
      myFiles_(myFiles),
      sharing_(sharing) {
    btnEditSave_ = std::make_shared<ui::Button>(gfx::Rect{0, 0, 50, 30});
    ctx_.ui.controlFactory().initBtnBarReg(*btnEditSave_);
    btnEditSave_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { editSaveAction(); });
    const std::string login =
        ctx_.data.kv() != nullptr ? KVServerLogin(*ctx_.data.kv()).login() : std::string();
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("Files") + ": " + login, 0,
                            kListBackButton, myFiles_ ? btnEditSave_ : nullptr);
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
    listing_.releaseRequest();
    if (activity_.isShown()) activity_.hide();
    if (tbl) {
        tbl->setDataSource(nullptr);
        tbl->setDelegate(nullptr);
    }
}

std::vector<ui::Outlet> RestoreListController::layoutOutlets() {
    return {ui::outlet("sgmSort", sgmSort), ui::outlet("tbl", tbl),
            ui::outlet("lblProgress", lblProgress), ui::outlet("progressView", progressView)};
}

void RestoreListController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
    tbl->setRowHeight(44);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    sgmSort->addTarget(this, ui::ValueChanged, [this](ui::Control&) { sortAction(); });
    activity_.setControls({.root = &view(),
                           .progress = progressView,
                           .status = lblProgress,
                           .actions = {btnEditSave_.get()}});
    updatingGUI_ = true;
    sgmSort->setSelectedSegmentIndex(0);
    sort();
    updatingGUI_ = false;
}

void RestoreListController::viewDidLayoutSubviews() {
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    ctx_.nav.fixSizeNavItem(navigationItem());
}

void RestoreListController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    tbl->setBackgroundColor(gfx::Color::clear());
    sgmSort->setTintColor(theme.clrSegmentTint);
    ctx_.ui.controlFactory().initHdrLbl(*lblProgress);
    tbl->reloadData();
}

void RestoreListController::viewDidAppear(bool) {
    ctx_.nav.showFileNum();
    ctx_.nav.setRestoringGUI(false);
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

void RestoreListController::viewWillDisappear(bool) {
    ctx_.nav.hideFileNum();
}

unsigned RestoreListController::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientations();
}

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
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Value1, "c");
    const auto& backup = *sorted_.at(path.row);
    const auto& factory = ctx_.ui.controlFactory();
    cell->textLabel().setText(BackupListing::rowTitle(backup));
    factory.initHdrLbl(cell->textLabel());
    // Short date, weekday and time.
    static const auto shown = fnd::DateFormatter::withTemplate("yyMdEjm");
    cell->detailTextLabel().setText(backup.dtUsr != 0 ? shown.format(backup.dtUsr) : "");
    factory.initTxtLbl(cell->detailTextLabel());
    cell->detailTextLabel().setAdjustsFontSizeToFitWidth(true);
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

void RestoreListController::commitEditingStyle(ui::TableView& table,
                                               ui::TableViewCell::EditingStyle style,
                                               const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete ||
        path.row >= static_cast<int>(sorted_.size()))
        return;
    sorted_[path.row]->tag = 1;
    sorted_.erase(sorted_.begin() + path.row);
    table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
}

void RestoreListController::didSelectRow(ui::TableView&, const ui::IndexPath& path) {
    if (path.row >= static_cast<int>(sorted_.size())) return;
    // The restore of one backup is a screen of its own, standing in until it is built.
    ctx_.nav.addViewController(std::make_shared<KVPlaceholderController>("RestoreFileController", 0,
                                                                         sorted_[path.row]->file));
}

void RestoreListController::editSaveAction() {
    setEditing(!editing_);
}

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
    btnEditSave_->setTitle(fnd::localized(editing_ ? "tbSave" : "tbEdit"), ui::StateNormal);
    btnEditSave_->setEnabled(!sorted_.empty());
}
