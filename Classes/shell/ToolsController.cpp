/*
 * Shows the tools table and turns a tap on a row into a call to the shell or server openers.
 * ToolsLogic decides which rows exist and what each one means; this controller supplies the views,
 * the texts and the current file ids. Cells are reused by the table, while the section headers are
 * built once and kept, so a change of scheme has to restyle the headers separately. A tap in the
 * user files section also marks the table for a reload, which happens when the screen is about to
 * appear again.
 */
#include "Classes/shell/ToolsController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/shell/ToolsLogic.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr double kToolRowHeight = 55;
constexpr double kToolHeaderHeight = 30;
// Tag of the text label in both headers and cells. A cell's icon takes the next number, 2, so that
// viewWithTag can tell the two apart.
constexpr int kLabelTag = 1;
constexpr int kDarkHeader = 6;

}  // namespace

ToolsController::ToolsController(const KVScreenContext& context)
    : KVScreen("TableViewPlain", context) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("Tools"), 2, 2, nullptr);
}

std::vector<ui::Outlet> ToolsController::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

void ToolsController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setRowHeight(kToolRowHeight);
    // An empty footer 100 high lets the last row scroll clear of the bottom edge.
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
}

void ToolsController::viewDidLayoutSubviews() {
    // When keep reports true the whole scheme is applied again, and schemeDidChange ends by
    // restoring the kept frame.
    if (keptFrame_.keep(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

void ToolsController::viewWillAppear(bool) {
    // The flag is cleared only after a reload has really been done, so without a table the request
    // stays pending.
    if (!needReload_ || !tbl) return;
    tbl->reloadData();
    needReload_ = false;
}

void ToolsController::viewDidAppear(bool) {
    screenDidAppear();
}

void ToolsController::viewWillDisappear(bool) {
    screenWillDisappear();
}

// Used both for a new header and for the kept ones after a change of scheme. The dark scheme has
// its own header type; the others get theirs from the theme. The label is found by its tag, so it
// must already be a subview.
void ToolsController::initSectionHeaderScheme(TblGrpHdrView& header) const {
    const int scheme = ctx_.ui.theme().scheme();
    header.setHdrtype(scheme == KVTheme::kDarkScheme ? kDarkHeader
                                                     : KVTheme::tblHdrTypeForScheme(scheme));
    if (auto* label = dynamic_cast<ui::Label*>(header.viewWithTag(kLabelTag)))
        ctx_.ui.controlFactory().initTblSecHdrLbl(*label);
}

void ToolsController::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setLayoutMargins({0, 0, 0, 0});
    tbl->setSeparatorInset({0, 50, 0, 0});
    tbl->reloadData();
    // cellForRow sets the disclosure mark only when it creates a cell, so cells that are reused
    // after the reload must get the new scheme's mark here.
    for (auto* cell : tbl->visibleCells()) {
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
        cell->setNeedsDisplay();
    }
    // The headers outlive the reload, because viewForHeader returns the kept ones. An entry is
    // null until the table has first asked for that section.
    for (auto& header : headers_) {
        if (!header) continue;
        initSectionHeaderScheme(*header);
        header->setNeedsDisplay();
    }
    keptFrame_.restore(tbl.get());
}

int ToolsController::fileIdForRow(int row) const {
    return ToolsLogic::fileIdForRow(row, ctx_.data.prefsRef().fileId);
}

int ToolsController::numberOfSections(ui::TableView&) {
    return ToolsLogic::kSections;
}

int ToolsController::numberOfRows(ui::TableView&, int section) {
    return ToolsLogic::numberOfRows(section);
}

std::optional<double> ToolsController::heightForHeader(ui::TableView&, int) {
    return kToolHeaderHeight;
}

std::shared_ptr<ui::View> ToolsController::viewForHeader(ui::TableView&, int section) {
    if (section < 0 || section >= ToolsLogic::kSections) return nullptr;
    // A reference into the array, so the assignment below also stores the new header for later
    // calls.
    auto& header = headers_[section];
    if (header) return header;
    header = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, kToolHeaderHeight});
    header->setBackgroundColor(gfx::Color::clear());
    header->setAutoresizingMask(ui::FlexibleWidth);
    auto label = std::make_shared<ui::Label>(gfx::Rect{15, 0, 290, kToolHeaderHeight});
    KVControlFactory::initNewLbl(*label, std::nullopt, gfx::Font::boldSystem(16), kLabelTag);
    label->setAutoresizingMask(ui::FlexibleWidth);
    header->addSubview(label);
    // Must follow addSubview: before it the label could not be found by its tag and would stay
    // unstyled.
    initSectionHeaderScheme(*header);
    label->setText(fnd::localized(ToolsLogic::headerKey(section)));
    return header;
}

std::shared_ptr<ui::TableViewCell> ToolsController::cellForRow(ui::TableView& table,
                                                               const ui::IndexPath& path) {
    // The three identifiers are separate reuse pools: the first user file row, the other two rows
    // of that section, and all the linked rows. Cells of all three are built the same way.
    const std::string identifier =
        path.section == 0 ? (path.row == 0 ? "CurUsr" : "AllUsrs") : "Lnk";
    auto cell = table.dequeueReusableCell(identifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, identifier);
        cell->setFrame({0, 0, table.frame().width, kToolRowHeight});
        ctx_.ui.cellFactory().initSimpleCell(*cell);
        if (auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kLabelTag))) {
            label->setTextColor(ctx_.ui.theme().clrText);
            KVControlFactory::initNewLbl(*label, std::nullopt, gfx::Font::boldSystem(18),
                                         kLabelTag);
            // "Bases del entrenamiento de fuerza" on the narrowest phone: a second line, and a
            // little smaller where a word would not lie whole on it.
            label->setNumberOfLines(2);
            label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumScaleFactor(0.8);
            const gfx::Rect f = label->frame();
            // Moves the left edge by 40 to make room for the icon and takes the same 40 off the
            // width, so the right edge stays put: x 10 and width 280 become x 50 and width 240,
            // both ending at 290. Height 51 from y 2 leaves 2 points free at the bottom of the 55
            // point row.
            label->setFrame({f.x + 40, 2, f.width - 40, 51});
        }
        auto icon = std::make_shared<ui::ImageView>(gfx::Rect{10, 12, 30, 30});
        icon->setContentMode(ui::ContentMode::Center);
        icon->setTag(kLabelTag + 1);
        cell->contentView().addSubview(icon);
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    const auto row = ToolsLogic::row(path.section, path.row);
    // A path that ToolsLogic does not know still gets a cell, since the table needs one, but with
    // no text or icon set here.
    if (!row) return cell;
    std::string text;
    std::string icon = row->icon;
    if (path.section == 0) {
        const int fileId = fileIdForRow(path.row);
        text = fileId < 0 ? fnd::localized("optAllUsers")
                          : ctx_.data.fileTabName(fileId, false, true, false, -1);
        // The arrow marks the open file. The icons in ToolsLogic are empty for this section, so
        // the other rows show none.
        if (fileId >= 0 && fileId == ctx_.data.prefsRef().fileId) icon = "CArRight15.png";
    } else {
        text = fnd::localized(ToolsLogic::rowKey(path.section, path.row));
    }
    if (auto* label = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kLabelTag))) {
        label->setText(text);
        ctx_.ui.controlFactory().initTxtLbl(*label);
    }
    // The image is set on every pass, to null if need be; otherwise a reused cell would keep the
    // arrow of the file that was open before.
    if (auto* image = dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(kLabelTag + 1)))
        image->setImage(icon.empty() ? nullptr
                                     : KVImages::named(ctx_.ui.theme().themedImName(icon)));
    return cell;
}

void ToolsController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                      const ui::IndexPath& path) {
    cell.setLayoutMargins({0, 0, 0, 0});
    // A selected cell keeps its present background. For the rest the colour follows the row number
    // within the section, so the pattern starts anew in each section.
    if (cell.isSelected()) return;
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

void ToolsController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    const auto row = ToolsLogic::row(path.section, path.row);
    if (!row) return;
    auto& open = ctx_.open;
    switch (row->choice) {
        case ToolsLogic::Choice::UserFile:
        case ToolsLogic::Choice::AllFiles: {
            // Set before the other screen opens, so that file names and the arrow are read again
            // on return.
            needReload_ = true;
            const int fileId = fileIdForRow(path.row);
            const auto& slots = ctx_.data.userInfosRef();
            // The negative id of the all-files row is ruled out first, because the id is then used
            // as an index into the slots. An enabled slot opens its properties with opening and
            // deleting allowed; an empty or disabled one leads to the copy confirmation.
            if (fileId < 0)
                open.shell.showFiles();
            else if (slots[fileId] && slots[fileId]->enabled)
                open.shell.showFileProps(fileId, true);
            else
                open.shell.userConfirmCopyTo(fileId);
            break;
        }
        case ToolsLogic::Choice::Backup:
            open.server.showBackupToServer();
            break;
        case ToolsLogic::Choice::Restore:
            open.server.showRestoreFromServer();
            break;
        case ToolsLogic::Choice::Account:
            open.server.showSrvAcc();
            break;
        case ToolsLogic::Choice::Article:
            open.shell.showArticle(row->article,
                                   fnd::localized(ToolsLogic::rowKey(path.section, path.row)));
            break;
        case ToolsLogic::Choice::Protein:
            open.shell.showProtein();
            break;
        case ToolsLogic::Choice::Glossary:
            open.shell.showGlossary();
            break;
        case ToolsLogic::Choice::Settings:
            open.shell.showSettings();
            break;
        case ToolsLogic::Choice::OpenFileProps:
            // The file is already the open one, so its properties come without the open and delete
            // choices.
            open.shell.showFileProps(ctx_.data.prefsRef().fileId, false);
            break;
    }
    // Reached by every choice, so the row is no longer highlighted when the user comes back.
    table.deselectRow(path, true);
}
