/*
 * Shows the user files as a table that can be sorted by a segmented control in its header. users_
 * holds file numbers in display order, so a row leads to its record through users_ and then the
 * data's slots. A new sort order is stored in the preferences first, and sortUsers then rebuilds
 * users_ and the segment titles from them. Opening another screen sets needReload_, and the list
 * is sorted and loaded again when this one comes back.
 */
#include "Classes/shell/UsersController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/shell/ShellPrefs.h"
#include "Classes/shell/UsersLogic.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ContentMode.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"

namespace {

// prepareCell puts these tags on the parts of a new cell, and cellForRow finds the parts by them
// when the cell is reused. The kNumber label is not added there but looked up once initSimpleCell
// has run.
enum CellTag { kNumber = 1, kName = 102, kLabel = 104, kCurrent = 101 };
constexpr double kUserHeaderHeight = 55;
constexpr double kUserRowHeight = 45;

// A view not yet in a window has none to measure, so its own width serves instead.
double windowWidth(const ui::View& view) {
    const auto* window = view.window();
    return window != nullptr ? window->frame().width : view.frame().width;
}

}  // namespace

UsersController::UsersController(const KVScreenContext& context)
    : KVScreen("TableViewPlain", context) {
    // Fills users_ before the table can ask for rows. The header does not exist yet, so
    // showSortLabels returns at once.
    sortUsers();
    btnAdd_ = ctx_.ui.controlFactory().buttonBarRegWithTitle("", 0, 55, this,
                                                             [this](ui::Control&) { addAction(); });
    ctx_.ui.controlFactory().setBtnImgPlus(btnAdd_.get());
    btnAdd_->setIdentifier("btnAdd");
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("optGrpUsers"), 0, 2, btnAdd_);
}

std::vector<ui::Outlet> UsersController::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

void UsersController::viewDidLoad() {
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setRowHeight(kUserRowHeight);
    // Blank space of 100 below the last row, which lets that row be scrolled up from the bottom
    // edge.
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
}

void UsersController::viewDidLayoutSubviews() {
    if (keptFrame_.keep(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

void UsersController::viewWillAppear(bool animated) {
    // Without a visit to another screen from here the list is left alone, which also keeps its
    // cells.
    if (!needReload_) return;
    sortUsers();
    if (tbl) tbl->reloadData();
    needReload_ = false;
}

void UsersController::viewDidAppear(bool animated) {
    screenDidAppear();
}

void UsersController::viewWillDisappear(bool animated) {
    screenWillDisappear();
}

void UsersController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    if (btnAdd_) ctx_.ui.controlFactory().initBtnBarReg(*btnAdd_);
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    tbl->reloadData();
    // The visible cells are updated one by one because prepareCell sets the disclosure mark only
    // when a cell is made, and a reload may reuse it.
    for (auto* cell : tbl->visibleCells()) {
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
        cell->setNeedsDisplay();
    }
    if (sgmSort_) sgmSort_->setTintColor(theme.clrSegmentTintForTblHdr);
    // Comes last, so that nothing done above can leave the table in another frame.
    keptFrame_.restore(tbl.get());
}

// Reads the order from the preferences, so a new order must be stored there before the call. It
// does not reload the table; callers do that.
void UsersController::sortUsers() {
    users_ = UsersLogic::sortedUsers(ctx_.data.userInfosRef(), ctx_.data.prefsRef().usrSort,
                                     ctx_.ui.lang());
    showSortLabels();
}

void UsersController::showSortLabels() {
    // The control is made with the header, which the table asks for only later.
    if (!sgmSort_) return;
    const auto titles = UsersLogic::segmentTitles(ctx_.data.prefsRef().usrSort, ctx_.ui.lang());
    for (int i = 0; i < static_cast<int>(titles.size()); ++i) sgmSort_->setTitle(titles[i], i);
}

void UsersController::sortAction() {
    // A change reported while viewForHeader sets up the control is no choice by the user and must
    // not be saved.
    if (!sgmSort_ || updatingGUI_) return;
    // Stored before sorting, because sortUsers and the fonts in cellForRow both read the order
    // from the preferences.
    shellPrefs(ctx_.data).usrSort = sgmSort_->selectedSegmentIndex();
    sortUsers();
    if (tbl) tbl->reloadData();
    ctx_.data.prefsSave();
}

void UsersController::addAction() {
    const int fileId = ctx_.data.unusedFile();
    // A negative number means that no file is free; the user is told and nothing is opened.
    if (fileId < 0) {
        QZAlertManage::alert("", fnd::localized("fileLim"), nullptr, fnd::localized("OK"), {})
            ->show();
        return;
    }
    // Set before the other screen opens, so that the list is built again on return and shows a
    // file added there.
    needReload_ = true;
    ctx_.open.shell.userConfirmCopyTo(fileId);
}

int UsersController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(users_.size());
}

std::optional<double> UsersController::heightForHeader(ui::TableView&, int) {
    return kUserHeaderHeight;
}

std::shared_ptr<ui::View> UsersController::viewForHeader(ui::TableView& table, int) {
    // The header is built once and then reused. It owns the sort control as a subview, which keeps
    // the plain pointer sgmSort_ valid.
    if (hdrView_) return hdrView_;
    // The earlier value is put back at the end instead of false, so a caller that had already set
    // the guard keeps it.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    const double width = windowWidth(table);
    hdrView_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, width, kUserHeaderHeight});
    const auto& slots = ctx_.data.userInfosRef();
    const int fileId = ctx_.data.prefsRef().fileId;
    // The open file sets the header's look. A number outside the slots or an empty slot falls back
    // to scheme 0 instead of being read.
    const int scheme =
        fileId >= 0 && fileId < KVPrefs::kUserSlots && slots[fileId] ? slots[fileId]->scheme : 0;
    hdrView_->setHdrtype(KVTheme::tblHdrTypeForScheme(scheme));
    // Leaves 5 on either side and starts with four empty titles. For a width of 320 the control is
    // 310 wide, and with the outer segments at 45 each, 220 remain for the two in the middle.
    auto sort = std::make_shared<ui::SegmentedControl>(gfx::Rect{5, 12, width - 10, 30},
                                                       std::vector<std::string>(4));
    sort->setWidth(45, 0);
    sort->setWidth(45, 3);
    sort->setSelectedSegmentIndex(ctx_.data.prefsRef().usrSort);
    sort->setTintColor(ctx_.ui.theme().clrSegmentTintForTblHdr);
    sort->setIdentifier("sgmSort");
    sort->addTarget(this, ui::ValueChanged, [this](ui::Control&) { sortAction(); });
    sgmSort_ = sort.get();
    hdrView_->addSubview(sort);
    // Must follow the assignment of sgmSort_, without which it would return and leave the titles
    // empty.
    showSortLabels();
    updatingGUI_ = was;
    return hdrView_;
}

// Runs once for a new cell and makes only what does not depend on the row; cellForRow fills in the
// rest each time.
void UsersController::prepareCell(ui::TableViewCell& cell) const {
    ctx_.ui.cellFactory().initSimpleCell(cell);
    ui::View& content = cell.contentView();
    const double w = content.frame().width, h = content.frame().height;
    auto current = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 20, h});
    current->setContentMode(ui::ContentMode::Center);
    current->setTag(kCurrent);
    content.addSubview(current);
    if (auto* number = dynamic_cast<ui::Label*>(content.viewWithTag(kNumber))) {
        const gfx::Rect f = number->frame();
        number->setFrame({20, f.y + 1, 25, f.height - 2});
        number->setTextColor(ctx_.ui.theme().clrGreyText);
        number->setTextAlignment(gfx::TextAlignment::Right);
        number->setAutoresizingMask(ui::FlexibleRightMargin);
    }
    // The picture is centred in height, so a row of 45 puts it at floor(28 / 2) = 14. Its left
    // edge at w - 22 leaves 5 free on the right.
    auto label =
        std::make_shared<ui::ImageView>(gfx::Rect{w - 22, std::floor((h - 17) / 2), 17, 17});
    label->setTag(kLabel);
    label->setAutoresizingMask(ui::FlexibleLeftMargin);
    content.addSubview(label);
    // Ends where the colour label begins: for w = 320 it runs from 55 over 243 to 298, which is w
    // - 22. The flexible width and the label's flexible left margin keep this so when the cell
    // widens.
    auto name = std::make_shared<ui::Label>(gfx::Rect{55, 0, w - 77, h});
    KVControlFactory::initNewLbl(*name, std::nullopt, std::nullopt, kName);
    ctx_.ui.controlFactory().initTxtLbl(*name);
    name->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(name);
    ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
}

std::shared_ptr<ui::TableViewCell> UsersController::cellForRow(ui::TableView& table,
                                                               const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("c");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({0, 0, table.frame().width, kUserRowHeight});
        prepareCell(*cell);
    }
    // The table must be given a cell in any case, so a row outside the list returns it without
    // filling it.
    if (path.row < 0 || path.row >= static_cast<int>(users_.size())) return cell;
    const int fileId = users_[path.row];
    const auto& user = ctx_.data.userInfosRef()[fileId];
    // users_ is only as fresh as the last sort, so the slot is tested before the record is read.
    if (!user) return cell;
    const int sort = ctx_.data.prefsRef().usrSort;
    ui::View& content = cell->contentView();
    if (auto* number = dynamic_cast<ui::Label*>(content.viewWithTag(kNumber))) {
        // Files count from 0 inside and from 1 on screen, so file 0 shows as 1.
        number->setText(std::to_string(fileId + 1));
        number->setFont(sort == UsersLogic::ByNumber ? fntSortedBy_ : fntPlain_);
    }
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(kName))) {
        const auto names = UsersLogic::rowNames(*user, ctx_.ui.lang(), ctx_.ui.devPad());
        // Both names share one label as separate runs, so that only the one the list is sorted by
        // gets the font that marks it.
        ui::AttributedString text;
        text.runs.push_back(
            {names.first, sort == UsersLogic::ByFirstShown ? fntSortedBy_ : fntPlain_, {}});
        text.runs.push_back({" ", fntPlain_, {}});
        text.runs.push_back(
            {names.second, sort == UsersLogic::BySecondShown ? fntSortedBy_ : fntPlain_, {}});
        name->setAttributedText(text);
    }
    if (auto* label = dynamic_cast<ui::ImageView*>(content.viewWithTag(kLabel)))
        label->setImage(KVImages::named("SPicFileLbl" + std::to_string(user->color) + ".png"));
    // The arrow marks the open file. Other rows get a null picture, since a reused cell may still
    // hold the arrow.
    if (auto* current = dynamic_cast<ui::ImageView*>(content.viewWithTag(kCurrent)))
        current->setImage(fileId == ctx_.data.prefsRef().fileId
                              ? KVImages::named(ctx_.ui.theme().themedImName("CArRight15.png"))
                              : nullptr);
    return cell;
}

void UsersController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                      const ui::IndexPath& path) {
    cell.setLayoutMargins({0, 0, 0, 0});
    // A selected cell keeps its present colour; the others take the colour for their row number.
    if (cell.isSelected()) return;
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

void UsersController::didSelectRow(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(users_.size())) return;
    const int fileId = users_[path.row];
    const auto& user = ctx_.data.userInfosRef()[fileId];
    // Set on both paths, as either screen may change what the list shows.
    needReload_ = true;
    // Only an enabled file opens its properties; an empty slot or a file that is not enabled goes
    // to the copy confirmation, as a new file does in addAction.
    if (user && user->enabled)
        ctx_.open.shell.showFileProps(fileId, true);
    else
        ctx_.open.shell.userConfirmCopyTo(fileId);
}
