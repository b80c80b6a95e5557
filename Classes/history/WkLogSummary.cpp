/*
 * Shows the summary for a given year and month as a table: a totals row with a legend in section
 * 0, exercise rows in the sections after it. The model supplies counts, titles and texts and opens
 * the screens behind the rows, while this class builds, measures and reuses the cells. An exercise
 * row's height comes from a spare cell filled by the same showExercise() as the visible ones, so
 * both must stay in step. The table's frame is kept at the first layout and put back by
 * schemeDidChange().
 */
#include "Classes/history/WkLogSummary.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/ui/ChartLegendView.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Classes/ui/WkMoveCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Used for the row, its cell and the legend inside, so that the three heights agree.
constexpr double kSummaryTotalsHeight = 68;
constexpr double kSummaryHeaderHeight = 35;
// The legend of a reused totals cell is found again by this tag.
constexpr int kSummaryLegendTag = 30;

}  // namespace

WkLogSummary::WkLogSummary(const KVScreenContext& context, std::int64_t year, std::int64_t month)
    : KVScreen("TableView", context), model_(context, year, month) {
    auto more = ctx_.ui.controlFactory().buttonBarRegWithTitle(
        "", 0, 50, this, [this](ui::Control&) { moreAction(); });
    // The scheme's own copy where there is one.
    auto picture = KVImages::named(ctx_.ui.theme().themedImName("BPicWDayMore.png"));
    if (!picture) picture = KVImages::named("BPicWDayMore.png");
    KVControlFactory::buttonSetIm(*more, picture, picture, picture);
    more->setIdentifier("btnMore");
    ctx_.nav.navigationItem(navigationItem(), model_.title(), 0, 2, more);
    // Measured as the rows are shown: with their disclosure mark beside the content.
    cellForRowHeight_ = std::make_shared<WkMoveCell>(ctx_.ui.theme());
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cellForRowHeight_);
}

std::vector<ui::Outlet> WkLogSummary::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void WkLogSummary::viewDidLoad() {
    if (!tbl) return;
    // The shared table layout may carry the log screen's name bar: the summary has none.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        // The table takes over the whole view, the bar's place included, before the first layout
        // keeps its frame.
        tbl->setFrame(view().bounds());
    }
    tbl->setDataSource(this);
    tbl->setDelegate(this);
}

void WkLogSummary::viewDidLayoutSubviews() {
    // A kept height of 0 means that no frame has been recorded yet. While the table has no height
    // the next layout tries again; after that the values stay fixed.
    if (tbl && origH_ == 0) {
        origY_ = tbl->frame().y;
        origH_ = tbl->frame().height;
        schemeDidChange();
    }
    fixNavItemSize();
}

void WkLogSummary::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    auto f = tbl->frame();
    // Before the first layout there is nothing to restore. Later only the top and the height are
    // put back: with 0 and 460 kept, a table found at 20 with height 440 returns to 0 and 460,
    // while its left edge and width stay as they are.
    if (origH_ != 0 && (f.y != origY_ || f.height != origH_)) {
        f.y = origY_;
        f.height = origH_;
        tbl->setFrame(f);
    }
}

void WkLogSummary::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void WkLogSummary::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

bool WkLogSummary::kvExportFile(KVExportRequest& /*request*/) {
    // The summary has no file to hand over.
    return false;
}

// ---------------------------------------------------------------- the menu

void WkLogSummary::moreAction() {
    // Only the phone's sheet gets a Cancel item; on a tablet the title passed is empty of value.
    const bool phone = !ctx_.ui.devPad();
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        phone ? std::optional<std::string>(fnd::localized("Cancel")) : std::nullopt, std::nullopt,
        model_.menuTitles());
    // The tag lets actionSheetDidDismiss() recognise this sheet.
    sheet->setTag(kTagMenu);
    sheet->showInView(&view());
}

void WkLogSummary::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    // A negative index or the cancel button means that nothing was chosen. Both are sorted out
    // before the index is mapped to a menu item.
    if (sheet.tag() != kTagMenu || index < 0 || index == sheet.cancelButtonIndex()) return;
    switch (WkLogSummaryModel::menuItemAt(static_cast<long>(index))) {
        case WkLogSummaryModel::MenuItem::Muscles:
            model_.toggleMuscles();
            // Reloading asks for the heights again as well as the cells, so rows whose content
            // changes are measured anew.
            if (tbl) tbl->reloadData();
            break;
        case WkLogSummaryModel::MenuItem::BodyMap:
            ctx_.open.exlib.bodyMapForController(this, {model_.bodyMapDay()}, 0);
            break;
        case WkLogSummaryModel::MenuItem::None:
            break;
    }
}

// ---------------------------------------------------------------- the table

int WkLogSummary::numberOfSections(ui::TableView&) {
    return model_.sectionCount();
}

int WkLogSummary::numberOfRows(ui::TableView&, int section) {
    return model_.rowCount(section);
}

std::optional<double> WkLogSummary::heightForHeader(ui::TableView&, int) {
    return kSummaryHeaderHeight;
}

std::shared_ptr<ui::View> WkLogSummary::viewForHeader(ui::TableView& table, int section) {
    // vSecHdrs_ is indexed by section, so numbers outside 0 to 2 get no header view.
    if (section < 0 || section > 2) return nullptr;
    // Each strip is built on first use and kept; later calls only set its title again, so the text
    // follows the model.
    auto& header = vSecHdrs_[static_cast<size_t>(section)];
    if (!header) {
        const auto& theme = ctx_.ui.theme();
        // The strip is at least 320 wide: a table of 300 gives 320, one of 768 gives 768. The
        // resizing mask then lets it follow the table's width.
        auto strip = std::make_shared<TblGrpHdrView>(
            gfx::Rect{0, 0, std::max(320.0, table.frame().width), kSummaryHeaderHeight});
        strip->setAutoresizingMask(ui::FlexibleWidth);
        strip->setBackgroundColor(gfx::Color::clear());
        strip->setHdrtype(KVTheme::tblHdrTypeForScheme(theme.scheme()));
        auto label = std::make_shared<ui::Label>(
            gfx::Rect{ctx_.ui.devPad() ? 50.0 : 10.0, 0, 280, kSummaryHeaderHeight});
        label->setFont(gfx::Font::boldSystem(16));
        ctx_.ui.controlFactory().initTblSecHdrLbl(*label);
        label->setTag(1);
        strip->addSubview(label);
        header = strip;
    }
    if (auto* label = dynamic_cast<ui::Label*>(header->viewWithTag(1)))
        label->setText(model_.sectionTitle(section));
    return header;
}

std::optional<double> WkLogSummary::heightForRow(ui::TableView& table, const ui::IndexPath& path) {
    if (path.section == 0) return kSummaryTotalsHeight;
    const ExerciseHdr* hdr = model_.exAt(path.section, path.row);
    // A row without an exercise gets a fixed height here and a blank cell in cellForRow().
    if (!hdr) return 60;
    showExercise(*cellForRowHeight_, *hdr);
    // The row's content is as wide as the shown row leaves it beside its mark, its name and
    // detail lines wrapping there.
    cellForRowHeight_->setFrame({0, 0, table.frame().width, 999});
    // The spare cell is in no table, so nothing lays it out by itself. Text and width must be set
    // before this call, and the height is asked for after it; the 999 above only gives the lines
    // room to wrap.
    cellForRowHeight_->layoutSubviews();
    return cellForRowHeight_->getAndUseMinHeight();
}

std::shared_ptr<ui::TableViewCell> WkLogSummary::cellForRow(ui::TableView& table,
                                                            const ui::IndexPath& path) {
    if (path.section == 0) return totalsCell(table);
    const ExerciseHdr* hdr = model_.exAt(path.section, path.row);
    if (!hdr) return std::make_shared<ui::TableViewCell>();
    return exerciseCell(table, *hdr);
}

std::shared_ptr<ui::TableViewCell> WkLogSummary::totalsCell(ui::TableView& table) {
    auto cell = table.dequeueReusableCell("tm");
    // What stays the same, such as the legend's names and colours, is set once when the cell is
    // made; the values are filled in below on each use.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "tm");
        cell->setFrame({0, 0, table.frame().width, kSummaryTotalsHeight});
        cell->setIdentifier("cellTotals");
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
        const auto& theme = ctx_.ui.theme();
        auto legend = std::make_shared<ChartLegendView>(
            gfx::Rect{10, 0, cell->contentView().frame().width - 10, kSummaryTotalsHeight});
        legend->setTag(kSummaryLegendTag);
        legend->setAutoresizingMask(ui::FlexibleWidth);
        legend->setBackgroundColor(gfx::Color::clear());
        const auto names = WkLogSummaryModel::legendNames();
        legend->names = std::vector<std::string>(names.begin(), names.end());
        // The colours are listed in the order of legendNames(): green, blue, red. A change to one
        // list has to be carried over to the other.
        legend->colors =
            std::vector<gfx::Color>{gfx::Color::rgb255(0, 160, 0), gfx::Color::rgb255(0, 0, 255),
                                    gfx::Color::rgb255(255, 0, 0)};
        legend->nameColor = theme.clrGreyText;
        legend->valueColor = theme.clrText;
        legend->shadowColor = theme.clrColoredTxtShadow;
        legend->shadowOffset = theme.ofstColoredTxtShadow;
        cell->contentView().addSubview(legend);
    }
    if (auto* legend =
            dynamic_cast<ChartLegendView*>(cell->contentView().viewWithTag(kSummaryLegendTag))) {
        const auto times = model_.timeTexts();
        const auto cals = model_.calTexts();
        legend->values1 = std::vector<std::string>(times.begin(), times.end());
        legend->values2 = std::vector<std::string>(cals.begin(), cals.end());
        // The values are plain fields, so assigning them draws nothing; the legend has to be told
        // to redraw.
        legend->setNeedsDisplay();
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> WkLogSummary::exerciseCell(ui::TableView& table,
                                                              const ExerciseHdr& hdr) {
    // An empty reuse queue and a cell of another type both give null here, and a new cell is made.
    std::shared_ptr<WkMoveCell> cell =
        std::dynamic_pointer_cast<WkMoveCell>(table.dequeueReusableCell("ex"));
    if (!cell) {
        // The picture callback captures a copy of the context rather than the screen, so a cell
        // does not rely on the screen's address.
        cell = std::make_shared<WkMoveCell>(ctx_.ui.theme(), "ex", [ctx = ctx_](const KVEx& ex) {
            return ctx.open.exlib.imgSmallForEx(ex);
        });
        cell->setIdentifier("cellEx");
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    // A reused cell still shows its former exercise, so it is filled on every use.
    showExercise(*cell, hdr);
    return cell;
}

// Fills both the visible cells and the one used for measuring. Content that affects the height
// belongs here; set in exerciseCell() alone, it would be missing from the measured height. A cell
// may lack either detail label, and that line is then skipped.
void WkLogSummary::showExercise(WkMoveCell& cell, const ExerciseHdr& hdr) const {
    cell.showMv(model_.moveFor(hdr), model_.mvFlags(), " ", 0);
    if (auto* l = cell.lblDtl1()) l->setText(model_.dtlLine1(hdr));
    if (auto* l = cell.lblDtl2()) l->setText(model_.dtlLine2(hdr));
}

void WkLogSummary::updateLegendSelectionInCell(ui::TableViewCell& cell) {
    if (auto* legend =
            dynamic_cast<ChartLegendView*>(cell.contentView().viewWithTag(kSummaryLegendTag))) {
        // The legend draws its own highlight, so the cell's selection is copied into it, followed
        // by a redraw.
        legend->highlighted = cell.isSelected();
        legend->setNeedsDisplay();
    }
}

void WkLogSummary::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                   const ui::IndexPath& path) {
    // This comes before the return for selected cells, because the legend has to show either
    // state, also when its cell scrolls back into view.
    if (path.section == 0) updateLegendSelectionInCell(cell);
    // A selected cell keeps its present background; the row colour would paint over the selection.
    if (cell.isSelected()) return;
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
    cell.setLayoutMargins({});
}

void WkLogSummary::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    if (path.section == 0) {
        // The table has no cell for a row that is out of sight; willDisplayCell() brings the
        // legend up to date when it returns.
        if (auto* cell = table.cellForRow(path)) updateLegendSelectionInCell(*cell);
        model_.openTotals();
        return;
    }
    model_.openEx(path.section, path.row);
}

void WkLogSummary::didDeselectRow(ui::TableView& table, const ui::IndexPath& path) {
    // Only the totals row has a legend whose highlight must be taken back.
    if (path.section != 0) return;
    if (auto* cell = table.cellForRow(path)) updateLegendSelectionInCell(*cell);
}
