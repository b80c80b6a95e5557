/*
 * Shows routines in a table, either as a browsable list that can carry a filter header or, in
 * combined mode, as a list to pick from. The table's questions about rows are answered from
 * logic_, so user actions change logic_ first and reload the table afterwards. The filter header
 * is built once, on the table's first request; its segments are drawn from the shared wkFilter
 * state and read back by filterValueAction. updatingGUI_ keeps these two directions apart.
 */
#include "Classes/routines/WorkoutsController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextDrawing.h"

namespace {

// Has to differ from the KVCellFactory tags, since the date, name and description are all looked
// up by tag in the same content view.
constexpr int kTagDate = 110;
// The most a date of the last log takes (it wraps beyond), and the room before it.
constexpr double kDateWidth = 60;
constexpr double kDateGap = 7;
// 18-point names shrink to no less than 14 points.
constexpr double kLeastNameScale = 14.0 / 18;

// Measures the date wrapped within kDateWidth and rounds up, so that a fraction of a point does
// not cost the label its last letter: 41.2 becomes 42.
double dateTextWidth(const std::string& date, const gfx::Font& font) {
    ui::TextStyle style;
    style.font = font;
    style.lines = 0;
    return std::ceil(ui::measureText(date, style, kDateWidth).width);
}

// A missing view and a view of another class both give -1, since the cast yields null for either.
int selectedOf(ui::View& header, int tag) {
    auto* s = dynamic_cast<ui::SegmentedControl*>(header.viewWithTag(tag));
    return s ? s->selectedSegmentIndex() : -1;
}

}  // namespace

// logic_ is built before the body runs, which already asks it for the index of the switch. cmbInd
// and cmbBack are used for the picking flow's title only.
WorkoutsController::WorkoutsController(const KVScreenContext& context, bool combined, int cmbInd,
                                       bool cmbBack, bool filtered)
    : KVScreen("TableViewPlain", context),
      logic_(context, combined, filtered),
      cmbInd_(cmbInd),
      cmbBack_(cmbBack) {
    if (combined) {
        titleView_ = ctx_.open.exlib.exPickNavigationItem(navigationItem(), cmbInd_, cmbBack_);
    } else {
        // The callback captures this, and its static_cast relies on the sender being the segmented
        // control itself.
        titleView_ = ctx_.open.routines.wkSearchNavigationItem(
            navigationItem(), filtered ? 10 : 0, logic_.switchIndex(), this,
            [this](ui::Control& c) { switchViewAction(static_cast<ui::SegmentedControl&>(c)); });
    }
}

std::vector<ui::Outlet> WorkoutsController::layoutOutlets() {
    return {ui::outlet("tbl", tbl)};
}

void WorkoutsController::viewDidLoad() {
    if (!tbl) return;
    updatingGUI_ = false;
    tbl->setRowHeight(50);
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 1}));
    tbl->setDataSource(this);
    tbl->setDelegate(this);
}

// An origH_ of 0 means the table has not been measured. The first pass that finds a height records
// the frame and applies the scheme, later passes return at once, and a pass that still finds 0
// leaves the next one to try again.
void WorkoutsController::viewWillLayoutSubviews() {
    if (!tbl || origH_ != 0) return;
    origY_ = tbl->frame().y;
    origH_ = tbl->frame().height;
    schemeDidChange();
}

void WorkoutsController::schemeDidChange() {
    if (!tbl) return;
    gfx::Rect f = tbl->frame();
    // Before the first measurement there is no recorded frame to go back to, and setting one would
    // give the table a height of 0.
    if (origH_ != 0) {
        f.y = origY_;
        f.height = origH_;
        tbl->setFrame(f);
    }
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setSeparatorInset({});
    // A header that is not built yet needs nothing here, because viewForHeader takes the current
    // scheme when it builds one.
    if (sectionHeader_) {
        sectionHeader_->setHdrtype(KVTheme::tblHdrTypeForScheme(ctx_.ui.theme().scheme()));
        sectionHeader_->setNeedsDisplay();
    }
}

void WorkoutsController::viewWillAppear(bool /*animated*/) {
    // Back from the favourites its first segment opened, or sent back by their "My" or "All":
    // the segment and the routines follow the filter again.
    auto* segments =
        titleView_ && titleView_->rightView()
            ? dynamic_cast<ui::SegmentedControl*>(titleView_->rightView()->viewWithTag(1))
            : nullptr;
    // In combined mode the title view comes from the picking flow, so a control found in it is not
    // this switch and is left alone.
    if (!logic_.combined() && segments &&
        segments->selectedSegmentIndex() != logic_.switchIndex()) {
        // Setting the index must not pass for a tap, which would make switchViewAction switch the
        // view again.
        KVUpdatingGUI updating(updatingGUI_);
        segments->setSelectedSegmentIndex(logic_.switchIndex());
        reloadData();
        return;
    }
    // Reached when the switch already agrees with the filter; the table is reloaded only if logic_
    // reports that it reloaded its list.
    if (logic_.reloadIfNeeded() && tbl) tbl->reloadData();
}

void WorkoutsController::viewDidAppear(bool /*animated*/) {
    screenDidAppear(!logic_.combined());
}

void WorkoutsController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

// logic_ goes first, because the table's reload asks it for the new row count and cells.
void WorkoutsController::reloadData() {
    logic_.reloadData();
    if (tbl) tbl->reloadData();
}

void WorkoutsController::switchViewAction(ui::SegmentedControl& control) {
    if (updatingGUI_) return;
    logic_.switchView(control.selectedSegmentIndex());
    // Segment 0 opens the favourites and leaves this list as it is, so there is nothing to reload;
    // viewWillAppear sets the switch right on the way back.
    if (control.selectedSegmentIndex() != 0 && tbl) tbl->reloadData();
}

// A change of any one segment sends all four choices together, with -1 for a control that is not
// there. showFilter then draws the header from the stored filter, so the segments show what logic_
// made of the choice.
void WorkoutsController::filterValueAction() {
    if (updatingGUI_ || !sectionHeader_) return;
    ui::View& h = *sectionHeader_;
    logic_.filterValue(selectedOf(h, 5), selectedOf(h, 7), selectedOf(h, 8), selectedOf(h, 9));
    if (tbl) tbl->reloadData();
    showFilter();
}

void WorkoutsController::filterClearAction() {
    if (updatingGUI_) return;
    logic_.filterClear();
    if (tbl) tbl->reloadData();
    // Clearing changes the stored filter but not the segments, which have to be redrawn from it.
    showFilter();
}

void WorkoutsController::filterExpandAction() {
    logic_.toggleExpanded();
    // Resizes the header view before the reload, in which the table asks heightForHeader for the
    // same headerHeight().
    showFilterExpanded();
    if (tbl) tbl->reloadData();
}

void WorkoutsController::filterHelpAction() {
    ctx_.open.shell.showHelpTopic(10);
}

// Keeps the header's height and arrow in step with logic_. The header clips to its bounds, so the
// smaller height alone hides the controls that lie below it.
void WorkoutsController::showFilterExpanded() {
    if (!sectionHeader_) return;
    gfx::Rect f = sectionHeader_->frame();
    f.height = logic_.headerHeight();
    sectionHeader_->setFrame(f);
    if (auto* expand = dynamic_cast<ui::Button*>(sectionHeader_->viewWithTag(4))) {
        expand->setImage(
            KVImages::named(logic_.expanded() ? "CArDown15Grey.png" : "CArRight15Grey.png"),
            ui::StateNormal);
    }
}

void WorkoutsController::showFilter() {
    if (!sectionHeader_) return;
    // Lasts to the end of the function, so segments set by the header factory do not come back
    // through filterValueAction as user choices.
    KVUpdatingGUI updating(updatingGUI_);
    ctx_.ui.headerFactory().showWkFilterInHdrView(*sectionHeader_,
                                                  ctx_.open.routines.state().wkFilter);
}

int WorkoutsController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return logic_.rowCount();
}

std::shared_ptr<ui::TableViewCell> WorkoutsController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("c");
    // Labels, fonts and colours common to all rows are set up once for a new cell. What follows
    // this block runs for every row and has to overwrite whatever differs between rows, since a
    // reused cell still shows its former routine.
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({0, 0, 305, 54});
        cell->contentView().setFrame({0, 0, 305, 54});
        const KVCellFactory& cells = ctx_.ui.cellFactory();
        cells.initWkHdrView(cell->contentView());
        // A long name ("Drücken, Ziehen, Beine" beside a date) shrinks a little before it is cut.
        if (auto* name = dynamic_cast<ui::Label*>(
                cell->contentView().viewWithTag(KVCellFactory::TagWkHdrTitle))) {
            name->setAdjustsFontSizeToFitWidth(true);
            name->setMinimumScaleFactor(kLeastNameScale);
        }
        // Starts at x 240, which is 300 less 60, and is placed anew for each row that has a date.
        // The flexible left margin keeps it at the right edge when the content view widens.
        auto date = std::make_shared<ui::Label>(gfx::Rect{300 - kDateWidth, 0, kDateWidth, 50});
        date->setTag(kTagDate);
        date->setFont(gfx::Font::boldSystem(12));
        date->setTextColor(ctx_.ui.theme().clrGreenText);
        date->setBackgroundColor(gfx::Color::clear());
        date->setTextAlignment(gfx::TextAlignment::Center);
        date->setNumberOfLines(3);
        date->setAutoresizingMask(ui::FlexibleLeftMargin);
        cell->contentView().addSubview(date);
        cells.setDisclosureMarkForCell(*cell);
    }
    const int row = path.row;
    ui::View& content = cell->contentView();
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagWkHdrTitle))) {
        name->setText(logic_.nameOf(row));
        name->setTextColor(logic_.nameColor(row));
    }
    if (auto* d = dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagWkHdrSubtitle))) {
        d->setText(logic_.descriptionOf(row));
        d->setTextColor(ctx_.ui.theme().clrGreyText);
    }
    // The date of the last log keeps to the right edge as wide as its longest line; the name
    // and its line of days, place and level take all the room left of it (every text of it
    // when there is no date).
    const std::string date = logic_.dateOf(row);
    // With a content width of 320 the texts may run to 315. A date 40 wide then sits at x 275 and
    // the name and description end at 268, the gap of 7 before it; a name starting at x 10 gets
    // 258.
    double textsEnd = std::trunc(content.frame().width) - 5;
    if (auto* label = dynamic_cast<ui::Label*>(content.viewWithTag(kTagDate))) {
        // Set even when empty, so that a reused cell loses the date of its former row.
        label->setText(date);
        if (!date.empty()) {
            const double width = std::min(kDateWidth, dateTextWidth(date, label->font()));
            label->setFrame({textsEnd - width, 0, width, label->frame().height});
            textsEnd -= width + kDateGap;
        }
    }
    for (int tag : {KVCellFactory::TagWkHdrTitle, KVCellFactory::TagWkHdrSubtitle}) {
        ui::View* label = content.viewWithTag(tag);
        gfx::Rect f = label->frame();
        // Worked out for every row, since a reused cell may have been narrowed for a date. The
        // lower limit keeps the width from going negative when a label starts beyond textsEnd.
        f.width = std::max(0.0, textsEnd - f.x);
        label->setFrame(f);
    }
    return cell;
}

// Asks the same question as editingStyleForRow, so the two answers agree for a row.
bool WorkoutsController::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return logic_.canDelete(path.row);
}

ui::TableViewCell::EditingStyle WorkoutsController::editingStyleForRow(ui::TableView& /*table*/,
                                                                       const ui::IndexPath& path) {
    return logic_.canDelete(path.row) ? ui::TableViewCell::EditingStyle::Delete
                                      : ui::TableViewCell::EditingStyle::None;
}

void WorkoutsController::commitEditingStyle(ui::TableView& table,
                                            ui::TableViewCell::EditingStyle style,
                                            const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete) return;
    // The routine goes from logic_ first, because the table's row count has to match the rows left
    // when deleteRows runs. If logic_ does not delete it, the row stays.
    if (logic_.deleteRow(path.row)) table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
}

std::optional<double> WorkoutsController::heightForHeader(ui::TableView& /*table*/,
                                                          int /*section*/) {
    return logic_.headerHeight();
}

// Without a filter there is no header view. Otherwise the first request builds it and later ones
// return the same object, so its actions are attached only once.
std::shared_ptr<ui::View> WorkoutsController::viewForHeader(ui::TableView& table, int /*section*/) {
    if (!logic_.filtered()) return nullptr;
    if (!sectionHeader_) {
        // Covers the whole build, so values given to the new segments do not reach logic_ as a
        // choice.
        KVUpdatingGUI updating(updatingGUI_);
        sectionHeader_ = std::make_shared<TblGrpHdrView>(
            gfx::Rect{0, 0, table.frame().width, logic_.headerHeight()});
        sectionHeader_->setHdrtype(KVTheme::tblHdrTypeForScheme(ctx_.ui.theme().scheme()));
        sectionHeader_->setClipsToBounds(true);
        ctx_.ui.headerFactory().initWkFilterHdrView(*sectionHeader_);
        // The buttons answer to tags 1, 3 and 4 and the filter segments to 5, 7, 8 and 9.
        // filterValueAction and showFilterExpanded look them up by the same numbers, so a changed
        // tag has to change there too. A control that is not found is skipped.
        ui::View& h = *sectionHeader_;
        if (auto* help = dynamic_cast<ui::Button*>(h.viewWithTag(1)))
            help->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { filterHelpAction(); });
        if (auto* clear = dynamic_cast<ui::Button*>(h.viewWithTag(3)))
            clear->addTarget(this, ui::TouchUpInside,
                             [this](ui::Control&) { filterClearAction(); });
        if (auto* expand = dynamic_cast<ui::Button*>(h.viewWithTag(4)))
            expand->addTarget(this, ui::TouchUpInside,
                              [this](ui::Control&) { filterExpandAction(); });
        for (int tag : {5, 7, 8, 9}) {
            if (auto* s = dynamic_cast<ui::SegmentedControl*>(h.viewWithTag(tag)))
                s->addTarget(this, ui::ValueChanged, [this](ui::Control&) { filterValueAction(); });
        }
        // Has to come after initWkFilterHdrView, because it looks for the arrow button inside the
        // header.
        showFilterExpanded();
        ctx_.ui.headerFactory().showWkFilterInHdrView(h, ctx_.open.routines.state().wkFilter);
    }
    return sectionHeader_;
}

void WorkoutsController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    // A selected cell keeps the look of its selection and is not painted over with the row's
    // background.
    if (cell.isSelected()) return;
    cell.setBackgroundColor(logic_.rowBackground(path.row));
    cell.setLayoutMargins({});
}

void WorkoutsController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    if (logic_.combined()) {
        // The bound is checked before routineAt, so a tap on a row the list does not have opens
        // nothing.
        if (path.row < logic_.rowCount())
            ctx_.nav.addViewController(std::make_shared<WkDetailsController>(
                ctx_, true, 3, logic_.routineAt(path.row).idn, false));
    } else {
        logic_.select(path.row);
    }
    // Done in both modes, so the row does not stay highlighted after the tap.
    table.deselectRow(path, true);
}
