/*
 * Shows the exercises supplied by model_ as a table, each row with a picture, a name and a count
 * under a two-title section header. viewDidLoad loads the model before the table gets its data
 * source, and the scheme is applied at the first layout. newCell builds what the rows have in
 * common, and cellForRow finds those views again by tag and fills them. A tap on a row goes to
 * model_.open, while the button inside it makes the exercise current and pops up its details.
 */
#include "Classes/history/ExLogForMuscleController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kMsExsRowHeight = 60;
constexpr double kMsExsHeaderHeight = 20;
constexpr double kMsExsHeaderGap = 8;
// Links the label made in newCell to its lookup in cellForRow. It must differ from the
// KVCellFactory tags used in the same content view.
constexpr int kMsExsCountTag = 20;
// Points between an exercise's name and its count.
constexpr double kMsExsCountGap = 5;

}  // namespace

ExLogForMuscleController::ExLogForMuscleController(const KVScreenContext& context,
                                                   fnd::AbsTime from, fnd::AbsTime to, int msIdn,
                                                   bool more)
    : KVScreen("TableView", context), model_(context, from, to, msIdn, more) {
    ctx_.nav.navigationItem(navigationItem(), model_.title(), 0, 2, nullptr);
}

std::vector<ui::Outlet> ExLogForMuscleController::layoutOutlets() {
    // The name bar is optional because the layout is shared and may come without it.
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void ExLogForMuscleController::viewDidLoad() {
    if (!tbl) return;
    // The shared table layout may carry the log screen's name bar: the list has none.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        // The table takes over the whole view, including the space the bar occupied.
        tbl->setFrame(view().bounds());
    }
    // Loaded before the data source is set, so the table's first questions already meet the final
    // sections and rows.
    model_.load();
    tbl->setRowHeight(kMsExsRowHeight);
    // An empty footer keeps 100 points free below the last row.
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
    tbl->setDataSource(this);
    tbl->setDelegate(this);
}

void ExLogForMuscleController::viewDidLayoutSubviews() {
    // Layout passes repeat, so the flag limits the scheme setup to the first one, while the
    // navigation item is fitted on each pass.
    if (tbl && !laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void ExLogForMuscleController::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
}

void ExLogForMuscleController::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void ExLogForMuscleController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

// ---------------------------------------------------------------- the table

int ExLogForMuscleController::numberOfSections(ui::TableView&) {
    return model_.sectionCount();
}

int ExLogForMuscleController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(model_.rows(section).size());
}

std::optional<double> ExLogForMuscleController::heightForHeader(ui::TableView&, int) {
    return kMsExsHeaderHeight;
}

std::shared_ptr<ui::View> ExLogForMuscleController::viewForHeader(ui::TableView& table,
                                                                  int section) {
    // Headers are kept for sections 0 and 1 only, and this check also guards the index into
    // sectionHeaders_.
    if (section < 0 || section > 1) return nullptr;
    // A reference to the slot, so the assignment at the end stores the strip and later calls
    // return the same view.
    auto& header = sectionHeaders_[static_cast<size_t>(section)];
    if (header) return header;
    const auto& theme = ctx_.ui.theme();
    // The minimum of 320 keeps the room for the titles positive even if the table has no width
    // yet: 320 - 8 - 10 - 8 leaves 294.
    const double width = std::max(320.0, table.frame().width);
    auto strip = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, width, kMsExsHeaderHeight});
    strip->setAutoresizingMask(ui::FlexibleWidth);
    strip->setHdrtype(theme.isDark() ? 7 : KVTheme::tblHdrTypeForScheme(theme.scheme()));
    // The widths passed in are provisional. Both labels need their font and text before they can
    // be measured, and they get their real frames below.
    const auto label = [&](double x, double w, const std::string& text, gfx::TextAlignment a) {
        auto l = std::make_shared<ui::Label>(gfx::Rect{x, 0, w, kMsExsHeaderHeight});
        l->setFont(gfx::Font::boldSystem(14));
        l->setAdjustsFontSizeToFitWidth(true);
        l->setMinimumScaleFactor(0.6);
        l->setTextColor(theme.clrStripText);
        l->setShadowColor(theme.clrStripShadow);
        l->setShadowOffset({0, 1});
        l->setBackgroundColor(gfx::Color::clear());
        l->setTextAlignment(a);
        l->setText(text);
        strip->addSubview(l);
        return l;
    };
    auto title = label(8, 0, model_.sectionTitle(section), gfx::TextAlignment::Left);
    // The count column's title stays over the counts at the right edge.
    auto days = label(0, 0, fnd::localized("WkDays"), gfx::TextAlignment::Right);
    days->setAutoresizingMask(ui::FlexibleLeftMargin);
    // Both titles share the strip in proportion to their lengths, shrinking alike where
    // together they are too long for it, so that neither runs into the other.
    const double room = width - 8 - 10 - kMsExsHeaderGap;
    const double titleWidth = title->sizeThatFits({}).width;
    const double daysWidth = days->sizeThatFits({}).width;
    // In a 320 strip with 294 of room, titles of 294 and 98 give a scale of 0.75. The right one
    // gets 73.5 rounded up to 74 and starts at 236, the left one gets 220 and ends at 228, which
    // leaves the gap of 8. Short titles keep a scale of 1, and the inner maximum avoids a division
    // by zero when both are empty.
    const double scale = std::min(1.0, room / std::max(1.0, titleWidth + daysWidth));
    const double daysRoom = std::ceil(daysWidth * scale);
    title->setFrame({8, 0, room - daysRoom, kMsExsHeaderHeight});
    days->setFrame({width - 10 - daysRoom, 0, daysRoom, kMsExsHeaderHeight});
    header = strip;
    return header;
}

// Builds only what does not depend on the row, since the table hands the cell out again for other
// rows. The button's handler therefore stores no row, and exInfoAction works it out at the tap.
std::shared_ptr<ui::TableViewCell> ExLogForMuscleController::newCell() {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
    cell->setFrame({0, 0, 320, kMsExsRowHeight});
    const auto& cells = ctx_.ui.cellFactory();
    // The factory has to fill the cell first, because the button and the name are looked up by its
    // tags below.
    cells.initExCell(*cell, 1);
    cells.setDisclosureMarkForCell(*cell);
    ui::View& content = cell->contentView();
    if (auto* button = dynamic_cast<ui::Control*>(content.viewWithTag(KVCellFactory::TagExButton)))
        button->addTarget(this, ui::TouchUpInside, [this](ui::Control& b) { exInfoAction(b); });
    // The name ends a gap before the count ("Жим штанги стоя" beside its "1").
    const gfx::Rect countFrame{265, 0, 30, kMsExsRowHeight};
    if (auto* name = content.viewWithTag(KVCellFactory::TagExName)) {
        auto f = name->frame();
        // A name starting at 70 becomes 265 - 5 - 70 = 190 wide and ends at 260. One starting
        // beyond 260 gets zero instead of a negative width.
        f.width = std::max(0.0, countFrame.x - kMsExsCountGap - f.x);
        name->setFrame(f);
    }
    auto count = std::make_shared<ui::Label>(countFrame);
    count->setTag(kMsExsCountTag);
    count->setFont(gfx::Font::system(16));
    count->setTextAlignment(gfx::TextAlignment::Right);
    count->setBackgroundColor(gfx::Color::clear());
    count->setTextColor(ctx_.ui.theme().clrText);
    // Holds the label's distance to the right edge: if the content view grows by 55 points, the
    // label moves from x 265 to 320.
    count->setAutoresizingMask(ui::FlexibleLeftMargin);
    content.addSubview(count);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ExLogForMuscleController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
    // The identifier must be the one newCell gives its cells, or none would be found for reuse.
    auto cell = table.dequeueReusableCell("c");
    if (!cell) cell = newCell();
    const ExerciseHdr* ex = model_.row(path.section, path.row);
    if (!ex) return cell;
    const auto& theme = ctx_.ui.theme();
    ui::View& content = cell->contentView();
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagExName))) {
        name->setText(ex->name);
        name->setFont(ex->trg ? gfx::Font::boldSystem(18) : gfx::Font::italicSystem(18));
        const bool custom = ex->idn < 0;
        // A negative idn selects the Cust colour, and exType 2 selects the clrWgt pair over the
        // clrCar pair: idn -5 with exType 2 gives clrWgtCust, idn 12 with exType 4 gives
        // clrCarSys.
        name->setTextColor(ex->exType == 2 ? (custom ? theme.clrWgtCust : theme.clrWgtSys)
                                           : (custom ? theme.clrCarCust : theme.clrCarSys));
    }
    if (auto* picture =
            dynamic_cast<ui::ImageView*>(content.viewWithTag(KVCellFactory::TagExPicture)))
        picture->setImage(ctx_.open.exlib.imgSmallForEx(*ex));
    // The exercise's tag field carries the number shown in the count column.
    if (auto* count = dynamic_cast<ui::Label*>(content.viewWithTag(kMsExsCountTag)))
        count->setText(std::to_string(ex->tag));
    // The background depends on the row number, so a reused cell must be coloured anew.
    colourRow(*cell, path.row);
    return cell;
}

void ExLogForMuscleController::colourRow(ui::TableViewCell& cell, int row) const {
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(row));
}

void ExLogForMuscleController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                               const ui::IndexPath& path) {
    // A selected cell is left as it is, so the row colour does not replace its background.
    if (cell.isSelected()) return;
    cell.setLayoutMargins({});
    colourRow(cell, path.row);
}

void ExLogForMuscleController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRow(path, true);
    model_.open(path.section, path.row);
}

void ExLogForMuscleController::exInfoAction(ui::Control& button) {
    if (!tbl) return;
    // Climbs from the button to the nearest enclosing cell, so it does not matter how deeply the
    // button is nested.
    for (ui::View* v = &button; v != nullptr; v = v->superview()) {
        auto* cell = dynamic_cast<ui::TableViewCell*>(v);
        if (!cell) continue;
        const auto path = tbl->indexPathForCell(cell);
        // The popup call names no exercise, so makeCurrent has to choose it first. Without a path
        // for the cell, or when makeCurrent returns false, nothing is shown.
        if (path && model_.makeCurrent(path->section, path->row))
            ctx_.open.exlib.showExDetailsPopedUpOver(*this);
        return;
    }
}
