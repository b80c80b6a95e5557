/*
 * Adds a second page to the date-range dialog and changes pages by hiding the views of one and
 * showing those of the other. Going to the sessions page shows an activity indicator and, a moment
 * later, loads the rows of the range the base class then holds. The rows and the session switches
 * live in wks_, and the table's callbacks read them from there, so a rebuild of the rows must be
 * followed by reloadData().
 */
#include "Classes/history/PeriodWksController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kPeriodWksRowHeight = 54;
constexpr double kPeriodWksLoadDelay = 0.1;
constexpr int kPeriodWksActInd = 4;

}  // namespace

PeriodWksController::PeriodWksController(const KVScreenContext& context, fnd::AbsTime from,
                                         fnd::AbsTime to)
    : PeriodController("PeriodWks", context, from, to), wks_(context.data.kv()) {}

std::vector<ui::Outlet> PeriodWksController::layoutOutlets() {
    auto outlets = PeriodController::layoutOutlets();
    outlets.push_back(ui::outlet("sgmPerWks", sgmPerWks));
    outlets.push_back(ui::outlet("lblPeriodWks", lblPeriodWks));
    outlets.push_back(ui::outlet("sgmSessions", sgmSessions));
    outlets.push_back(ui::outlet("lblSessions", lblSessions));
    outlets.push_back(ui::outlet("tblWks", tblWks));
    return outlets;
}

void PeriodWksController::viewDidLoad() {
    PeriodController::viewDidLoad();
    // The base method cannot report a failed layout to its caller, so the test is repeated before
    // the views of this class are used.
    if (layoutFailed()) return;
    sgmPerWks->setTitle(fnd::localized("Period"), 0);
    sgmPerWks->setTitle(fnd::localized("exlogSessions"), 1);
    sgmPerWks->addTarget(this, ui::ValueChanged, [this](ui::Control&) { onSwPerWks(); });
    // Momentary segments keep no selection, so the same one can be tapped again and again; whether
    // a switch is on shows only in the diamond of its title.
    sgmSessions->setMomentary(true);
    sgmSessions->addTarget(this, ui::ValueChanged, [this](ui::Control&) { onSwSessions(); });
    tblWks->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tblWks);
    tblWks->setDataSource(this);
    tblWks->setDelegate(this);
    // Until this is cleared onSwPerWks() and onSwSessions() return at once, so setting up the
    // controls cannot start a load.
    updatingGUI_ = true;
    showSessions();
    sgmPerWks->setSelectedSegmentIndex(0);
    showPage(0);
    updatingGUI_ = false;
}

void PeriodWksController::schemeDidChange() {
    PeriodController::schemeDidChange();
    const auto& theme = context().ui.theme();
    lblPeriodWks->setTextColor(theme.clrGreyText);
    lblSessions->setTextColor(theme.clrGreyText);
    lblPeriod->setTextColor(theme.clrOnBgnd(theme.clrGreyText));
    sgmPerWks->setTintColor(theme.clrSegmentTint);
    sgmSessions->setTintColor(theme.clrSegmentTint);
}

int PeriodWksController::page() const {
    // Before the layout has made the control, the answer is the period page.
    return sgmPerWks ? sgmPerWks->selectedSegmentIndex() : 0;
}

void PeriodWksController::showPage(int page) {
    const bool sessions = page == 1;
    for (ui::View* v : periodViews()) v->setHidden(sessions);
    for (ui::View* v : std::vector<ui::View*>{lblPeriodWks.get(), tblWks.get(), sgmSessions.get(),
                                              lblSessions.get()})
        v->setHidden(!sessions);
}

void PeriodWksController::onSwPerWks() {
    if (updatingGUI_) return;
    const int shown = page();
    if (shown == 1) {
        // Copied at each change to the sessions page, so the caption there follows the range last
        // picked.
        lblPeriodWks->setText(lblPeriod->text());
        context().ui.showActIndWithOptions(kPeriodWksActInd);
        // The load waits for the main loop, which gives the page and its indicator time to be
        // drawn first. showWks() takes the dates when it runs, not when it is scheduled, and
        // doShowWks() hides the indicator.
        fnd::mainLoop().performAfter(
            kPeriodWksLoadDelay, [this] { showWks(); }, lifetimeToken());
    }
    showPage(shown);
}

void PeriodWksController::showSessions() {
    for (int i = 0; i < 4; ++i) sgmSessions->setTitle(wks_.segmentTitle(i), i);
    lblSessions->setText(wks_.sessionsText());
}

void PeriodWksController::onSwSessions() {
    if (updatingGUI_) return;
    // The flip rebuilds the rows with each one selected, so rows the user had cleared come back
    // selected. The titles, the table and the OK button are then brought in line with the new
    // rows.
    wks_.flipSession(sgmSessions->selectedSegmentIndex());
    showSessions();
    tblWks->reloadData();
    btnSave->setEnabled(wks_.anySelected());
}

void PeriodWksController::showWks() {
    wks_.load(dtFrom(), dtTo(), maxdays());
    doShowWks();
}

void PeriodWksController::doShowWks() {
    tblWks->reloadData();
    // A range without weights sessions gives no rows, and then OK is off.
    btnSave->setEnabled(wks_.anySelected());
    context().ui.hideActIndMsg();
}

// ---------------------------------------------------------------- the table

int PeriodWksController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(wks_.rows().size());
}

std::optional<double> PeriodWksController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kPeriodWksRowHeight;
}

std::shared_ptr<ui::TableViewCell> PeriodWksController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    // A new cell gets its frames, header views and marks once; fillCell() sets what differs from
    // row to row, so a reused cell needs nothing more.
    auto cell = table.dequeueReusableCell("c");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "c");
        cell->setFrame({10, 0, 305, kPeriodWksRowHeight});
        cell->contentView().setFrame({10, 0, 305, kPeriodWksRowHeight});
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::Checkmark);
        const auto& cells = context().ui.cellFactory();
        cells.initWkHdrView(cell->contentView());
        cells.setDisclosureMarkForCell(*cell);
    }
    fillCell(*cell, *wks_.rows().at(static_cast<size_t>(path.row)));
    return cell;
}

void PeriodWksController::fillCell(ui::TableViewCell& cell, const IdNameTag& row) {
    auto* title =
        dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(KVCellFactory::TagWkHdrTitle));
    auto* second =
        dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(KVCellFactory::TagWkHdrSubtitle));
    if (title == nullptr || second == nullptr) return;
    const auto [first, next] = PeriodWksModel::lines(row);
    title->setText(first);
    second->setText(next);
    // With the title at y 5 and the second label at y 28, 18 high, a single line gets 28 + 18 - 5
    // = 41 and two lines get 28 - 5 = 23 for the first. The title's old height plays no part, so a
    // reused cell comes out right whichever kind of row it held before.
    auto f = title->frame();
    // A single line takes the room of both.
    f.height =
        next.empty() ? second->frame().y + second->frame().height - f.y : second->frame().y - f.y;
    title->setFrame(f);
    context().ui.cellFactory().setCheckMark(row.tag == 1, cell);
}

void PeriodWksController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                          const ui::IndexPath& path) {
    cell.setLayoutMargins({});
    // A selected cell keeps the background it has instead of taking the row's colour.
    if (cell.isSelected()) return;
    const auto& theme = context().ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

void PeriodWksController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    const auto index = static_cast<size_t>(path.row);
    wks_.toggleRow(index);
    // Only the mark of this one cell changes, so the table is not reloaded. The table may have no
    // cell for the row, and the model is changed all the same.
    if (auto* cell = table.cellForRow(path))
        context().ui.cellFactory().setCheckMark(wks_.rows().at(index)->tag == 1, *cell);
    // The check mark carries the choice, so the table's own selection is dropped at once.
    table.deselectRow(path, true);
}
