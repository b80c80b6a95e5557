/*
 * Shows the import preview as a table and passes what is tapped on to logic_, which owns the rows
 * and the picks. The constructor fills the navigation bar before the layout's table is there;
 * viewDidLoad then sets the table up, and cellForRow fills a reused or new cell from
 * logic_.rows(). A tap on a row's button opens the library, whose pick returns through addExIdn.
 * The rows are rebuilt in logic_, so the table has to be reloaded after each rebuild.
 */
#include "Classes/services/KVImportPreviewController.h"

#include <algorithm>
#include <tuple>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kPreviewRowHeight = 60;
constexpr double kPreviewOkWidth = 45;
constexpr double kPreviewGap = 7;
// Parts of a row, found again by tag when the cell is filled.
constexpr int kPreviewDescrTag = 21;
constexpr int kPreviewServiceTag = 22;
constexpr int kPreviewKVTag = 23;
constexpr int kPreviewReplaceTag = 24;
// Where the labels start: after the exercise's picture and the two service pictures.
constexpr double kPreviewLabelX = 86;
constexpr double kPreviewReplaceWidth = 40;

}  // namespace

KVImportPreviewController::KVImportPreviewController(const KVScreenContext& context,
                                                     const KVImportPreview::Twin& twin,
                                                     std::vector<std::shared_ptr<ELDay>> days,
                                                     KVTimeBounds period)
    : KVScreen("TableView", context), logic_(context, twin, std::move(days), period) {
    // From 375 points of screen width the segments get 135, below that 120; with the gap and OK
    // the bar view is then 135 + 7 + 45 = 187 or 120 + 7 + 45 = 172 wide.
    const double segmentWidth = ui::Device::screenBounds().width >= 375 ? 135 : 120;
    auto right = std::make_shared<ui::View>(
        gfx::Rect{0, 0, segmentWidth + kPreviewGap + kPreviewOkWidth, 30});
    sgmExs_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, segmentWidth, 30});
    sgmExs_->setIdentifier("sgmExs");
    sgmExs_->insertSegment(fnd::localized(twin.newKey), 0);
    sgmExs_->insertSegment(fnd::localized(twin.allKey), 1);
    sgmExs_->setMomentary(false);
    sgmExs_->setTintColor(ctx_.ui.theme().clrSegmentTintForNavBar);
    // Segment 0 is "new", which matches the logic's initial showsAll_ of false.
    sgmExs_->setSelectedSegmentIndex(0);
    sgmExs_->addTarget(this, ui::ValueChanged, [this](ui::Control&) { onSgmExs(); });
    right->addSubview(sgmExs_);
    btnOK_ = ctx_.ui.controlFactory().buttonBarDoneWithTitle(
        fnd::localized("OK"), segmentWidth + kPreviewGap, kPreviewOkWidth, this,
        [this](ui::Control&) { onSave(); });
    btnOK_->setIdentifier("btnOK");
    right->addSubview(btnOK_);
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("Exercises"), 0, 3, right);
}

std::vector<ui::Outlet> KVImportPreviewController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void KVImportPreviewController::viewDidLoad() {
    if (!tbl) return;
    // The shared table layout may carry the log screen's name bar: the preview has none.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        // With the bar gone the table takes over the whole view.
        tbl->setFrame(view().bounds());
    }
    tbl->setIdentifier("tblImport");
    tbl->setRowHeight(kPreviewRowHeight);
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 1}));
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    updatingGUI_ = false;
}

void KVImportPreviewController::viewWillAppear(bool /*animated*/) {
    // Also runs on the way back from the library, so the rows are fresh whenever the screen shows.
    reloadRows();
}

void KVImportPreviewController::viewDidLayoutSubviews() {
    // A height of 0 means the table's place has not been recorded yet. The first layout pass that
    // gives it a height records it, and later passes leave the record alone, so schemeDidChange
    // has a fixed place to go back to.
    if (tbl && origH_ == 0) {
        origY_ = tbl->frame().y;
        origH_ = tbl->frame().height;
        schemeDidChange();
    }
    fixNavItemSize();
}

void KVImportPreviewController::schemeDidChange() {
    if (!tbl) return;
    tbl->setSeparatorColor(ctx_.ui.theme().clrTblSeparator);
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    tbl->setBackgroundColor(gfx::Color::clear());
    // A scheme change may come before the first layout; going on would set the table's height to
    // 0.
    if (origH_ == 0) return;
    gfx::Rect f = tbl->frame();
    // Only the top and the height are put back; the left edge and the width stay as the layout
    // made them.
    if (f.y != origY_ || f.height != origH_) {
        f.y = origY_;
        f.height = origH_;
        tbl->setFrame(f);
    }
}

void KVImportPreviewController::viewDidAppear(bool /*animated*/) {
    endRestore();
    showFileBadge();
}

void KVImportPreviewController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

void KVImportPreviewController::reloadRows() {
    logic_.countExs();
    if (tbl) tbl->reloadData();
}

// ---------------------------------------------------------------- actions

void KVImportPreviewController::onSgmExs() {
    if (updatingGUI_ || !sgmExs_) return;
    // Index 1 is the "all" segment; the logic rebuilds its rows before the table reads them again.
    logic_.setShowsAll(sgmExs_->selectedSegmentIndex() == 1);
    if (tbl) tbl->reloadData();
}

void KVImportPreviewController::onExReplace(ui::Control& button) {
    if (!tbl) return;
    // Cells are reused, so the button knows no row. The walk goes up from the button to the cell
    // around it, and the table is asked where that cell stands now. A cell without a path opens
    // nothing.
    for (ui::View* v = &button; v != nullptr; v = v->superview()) {
        auto* cell = dynamic_cast<ui::TableViewCell*>(v);
        if (!cell) continue;
        if (const auto path = tbl->indexPathForCell(cell)) logic_.replaceExForRow(path->row, this);
        return;
    }
}

void KVImportPreviewController::addExIdn(std::int32_t exIdn) {
    logic_.addExIdn(exIdn);
    // The logic has rebuilt its rows by now, so a reload is enough; reloadRows would count them a
    // second time.
    if (tbl) tbl->reloadData();
}

void KVImportPreviewController::onSave() {
    // Handed to the logic to run after the merge, not at the tap. Without a navigation controller
    // the screen stays.
    logic_.save([this] {
        if (auto* nav = navigationController()) nav->popViewController(true);
    });
}

// ---------------------------------------------------------------- the table

int KVImportPreviewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(logic_.rows().size());
}

std::shared_ptr<ui::TableViewCell> KVImportPreviewController::newCell() {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "e");
    // At least 320 even when the table is missing or narrower, so that the label widths below stay
    // positive.
    const double width = std::max(320.0, tbl ? tbl->frame().width : 320.0);
    cell->setFrame({0, 0, width, kPreviewRowHeight});
    ctx_.ui.cellFactory().initExCell(*cell, 1);
    ui::View& content = cell->contentView();
    // On a 320 wide row this is 320 - 86 - 40 - 10 = 184: the labels run from 86 to 270, and the
    // replace button from 275 to 315.
    const double labelWidth = width - kPreviewLabelX - kPreviewReplaceWidth - 10;
    if (auto* name = content.viewWithTag(KVCellFactory::TagExName)) {
        auto* label = dynamic_cast<ui::Label*>(name);
        name->setFrame({kPreviewLabelX, 27, labelWidth, 30});
        name->setAutoresizingMask(ui::FlexibleWidth);
        if (label) {
            label->setNumberOfLines(1);
            label->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
            // A long name shrinks before it is cut.
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumScaleFactor(0.6);
        }
    }
    auto descr = std::make_shared<ui::Label>(gfx::Rect{kPreviewLabelX, 5, labelWidth, 22});
    descr->setTag(kPreviewDescrTag);
    descr->setFont(gfx::Font::system(15));
    descr->setNumberOfLines(1);
    descr->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    descr->setBackgroundColor(gfx::Color::clear());
    descr->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(descr);
    const double alpha = logic_.twin().iconAlpha;
    // The service's picture stands beside the description and the app's own beside the exercise
    // name; both take the twin's alpha.
    for (const auto& [tag, name, y] : {std::tuple{kPreviewServiceTag, logic_.twin().icon, 6.0},
                                       std::tuple{kPreviewKVTag, "TPicKV.png", 32.0}}) {
        auto icon = std::make_shared<ui::ImageView>(gfx::Rect{62, y, 22, 22});
        icon->setTag(tag);
        icon->setImage(KVImages::named(name));
        icon->setContentMode(ui::ContentMode::ScaleAspectFit);
        icon->setAlpha(alpha);
        content.addSubview(icon);
    }
    auto replace = std::make_shared<ui::Button>(gfx::Rect{
        width - kPreviewReplaceWidth - 5, (kPreviewRowHeight - 25) / 2, kPreviewReplaceWidth, 25});
    replace->setTag(kPreviewReplaceTag);
    replace->setIdentifier("btnExReplace");
    ctx_.ui.controlFactory().initBtnTbl(*replace);
    KVControlFactory::button(*replace, "\u21C4");
    replace->titleLabel().setFont(gfx::Font::system(18));
    replace->setTitleEdgeInsets({3, 0, 0, 0});
    replace->setAutoresizingMask(ui::FlexibleLeftMargin);
    // Added once, when the cell is made: cellForRow must not add it again, or a reused cell would
    // answer one tap several times.
    replace->addTarget(this, ui::TouchUpInside, [this](ui::Control& b) { onExReplace(b); });
    content.addSubview(replace);
    return cell;
}

std::shared_ptr<ui::TableViewCell> KVImportPreviewController::cellForRow(
    ui::TableView& table, const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("e");
    if (!cell) cell = newCell();
    const auto& rows = logic_.rows();
    // The cell is returned unfilled for a row that the logic does not have.
    if (path.row < 0 || path.row >= static_cast<int>(rows.size())) return cell;
    const WMove& move = *rows[static_cast<std::size_t>(path.row)];
    const auto& theme = ctx_.ui.theme();
    const std::int32_t idn = move.ex ? move.ex->getIdn() : 0;
    // Negative ids mark custom exercises. A move without an exercise has id 0 and no type, so it
    // ends up with the colour clrCarSys.
    const bool custom = idn < 0;
    const gfx::Color kind = move.ex && move.ex->getExType() == Exercise::kTypeWeights
                                ? (custom ? theme.clrWgtCust : theme.clrWgtSys)
                                : (custom ? theme.clrCarCust : theme.clrCarSys);
    ui::View& content = cell->contentView();
    if (auto* descr = dynamic_cast<ui::Label*>(content.viewWithTag(kPreviewDescrTag))) {
        descr->setText(KVImportPreview::descr(move));
        descr->setTextColor(kind);
    }
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagExName))) {
        name->setFont(gfx::Font::system(18));
        // What counts as not chosen depends on the twin: id 417 is red on the Under Armour
        // preview, but keeps its kind's colour on the RunKeeper one.
        name->setTextColor(logic_.notChosen(idn) ? theme.clrRedText : kind);
        const std::string exName = move.ex ? move.ex->getName() : std::string();
        // Id 0 means the exercise is still to be created: a small prefix goes before its name, or
        // stands alone when the move has no exercise at all.
        if (idn == 0) {
            ui::AttributedString text;
            text.runs.push_back({fnd::localized("exNewName") + " ", gfx::Font::system(12), {}});
            text.runs.push_back({exName, {}, {}});
            name->setAttributedText(text);
        } else {
            name->setText(exName);
        }
    }
    if (auto* picture =
            dynamic_cast<ui::ImageView*>(content.viewWithTag(KVCellFactory::TagExPicture)))
        picture->setImage(move.ex ? ctx_.open.exlib.imgSmallForEx(*move.ex) : nullptr);
    colourRow(*cell, path.row);
    cell->setLayoutMargins({});
    return cell;
}

void KVImportPreviewController::colourRow(ui::TableViewCell& cell, int row) const {
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(row));
}

void KVImportPreviewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                                const ui::IndexPath& path) {
    // A selected cell keeps the background it has; the others get their row's colour again just
    // before they show.
    if (cell.isSelected()) return;
    cell.setLayoutMargins({});
    colourRow(cell, path.row);
}
