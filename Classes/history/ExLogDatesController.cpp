/*
 * Runs the history table of one exercise, either as rows of months and logged moves or as a text
 * log page. The logic object holds the rows, the year and the month, the header object the
 * controls above the table, and the cells object draws the rows. An action changes the logic first
 * and then refreshes the header and the table from it, and that order matters because both read
 * the logic. Many methods can run before the view has loaded, so they check the table first.
 */
#include "Classes/history/ExLogDatesController.h"

#include <utility>

#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

ExLogDatesController::ExLogDatesController(const KVScreenContext& context,
                                           std::shared_ptr<Exercise> exercise, double initialDate)
    : KVScreen("TableView", context),
      logic_(context, std::move(exercise), initialDate),
      header_(
          context, logic_.header(), *this, [this] { reloadRows(); },
          [this] { adjustToStatsType(); }),
      cells_(context, this) {
    header_.buildNavigationBar(30);
}

ExLogDatesController::~ExLogDatesController() {
    header_.hidePicker();
}

std::vector<ui::Outlet> ExLogDatesController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void ExLogDatesController::setSelectedUnits(int units) {
    logic_.header().setSelectedUnits(units);
    // The units are stored in any case; without a loaded view there is nothing to refresh yet.
    if (!isViewLoaded()) return;
    header_.showUnits();
    header_.showGoal();
    reloadRows();
}

void ExLogDatesController::viewDidLoad() {
    if (!tbl) return;
    // The layout may lack this view. Where it exists it is removed, and the table takes the whole
    // area.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    headerView_ = header_.build({10, 0, 300, 0});
    if (auto* year = header_.segments(ExHistoryHeader::kTagYear))
        year->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchYearAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    if (auto* month = header_.segments(ExHistoryHeader::kTagMonth))
        month->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchMonthAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    showYearHeader();
    showMonthHeader();
    tbl->setTableHeaderView(headerView_);
    // An empty, clear footer leaves 60 points of room below the last row.
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 60});
    footer->setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(footer);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->reloadData();
    // Called once the header is built and in place, as it hides and shows the header's controls.
    adjustToStatsType();
}

void ExLogDatesController::showYearHeader() {
    if (auto* year = header_.segments(ExHistoryHeader::kTagYear))
        ctx_.ui.headerFactory().initSgmYear(*year, logic_.selectedYear());
}

void ExLogDatesController::showMonthHeader() {
    const auto month = logic_.monthHeader();
    // Without a month to show, the label and the arrows keep their state.
    if (!month) return;
    if (auto* label = dynamic_cast<ui::Label*>(header_.control(ExHistoryHeader::kTagMonthLabel)))
        label->setText(month->name);
    if (auto* arrows = header_.segments(ExHistoryHeader::kTagMonth)) {
        arrows->setEnabled(month->leftEnabled, 0);
        arrows->setEnabled(month->rightEnabled, 1);
    }
}

// Switches the table between its two looks. In the text log the month controls show, the goal is
// hidden and the table doesn't scroll.
void ExLogDatesController::adjustToStatsType() {
    if (!tbl) return;
    const bool textLog = logic_.textLog();
    tbl->setScrollEnabled(!textLog);
    // With scrolling off the user couldn't get back to the top, so the table is moved there.
    // Before the screen has appeared canAnimate_ is false and it jumps.
    if (textLog && tbl->contentOffset().y != 0) tbl->setContentOffset({0, 0}, canAnimate_);
    header_.setGoalHidden(textLog);
    for (int tag : {ExHistoryHeader::kTagMonth, ExHistoryHeader::kTagMonthLabel})
        if (ui::View* v = header_.control(tag)) v->setHidden(!textLog);
    showMonthHeader();
}

void ExLogDatesController::reloadRows() {
    // The rows must be built before the table asks for their number.
    logic_.initTableData();
    if (tbl) tbl->reloadData();
}

// ---------------------------------------------------------------- life cycle

void ExLogDatesController::viewWillLayoutSubviews() {
    if (tableFrame_.keep(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

void ExLogDatesController::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    if (headerView_) {
        // The header draws itself by its type, so it needs a redraw after the change.
        headerView_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
        headerView_->setNeedsDisplay();
    }
    tableFrame_.restore(tbl.get());
    // Row colours come from the theme when cells are filled, so the rows must be asked for again.
    tbl->reloadData();
}

void ExLogDatesController::viewWillAppear(bool /*animated*/) {
    if (logic_.reloadIfNeeded() && tbl) tbl->reloadData();
}

void ExLogDatesController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    // The height of the page's row is taken from the table's frame, so it is asked for again now
    // that the table is on screen.
    if (logic_.textLog() && tbl) tbl->reloadData();
    // Selects the row the screen was opened for, if the logic names one, and centres it without
    // animation.
    if (auto row = logic_.takeInitialRow(); row && tbl)
        tbl->selectRow(ui::IndexPath{0, *row}, false, ui::TableView::ScrollPosition::Middle);
    screenDidAppear();
}

void ExLogDatesController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    header_.hidePicker();
    screenWillDisappear();
}

// ---------------------------------------------------------------- actions

void ExLogDatesController::switchYearAction(int segment) {
    // Ignores changes of the switch that the header makes by code.
    if (header_.updatingGUI()) return;
    ctx_.ui.showActIndWithOptions(0);
    // Switching the year keeps the main loop busy. The short delay gives the loop a turn to draw
    // the activity indicator first. The callback uses this, so it is tied to the controller's
    // lifetime token.
    fnd::mainLoop().scheduleTimer(
        0.01, false,
        [this, segment](fnd::Timer&) {
            // The year has to change first: the header, the rows and the month arrows below all
            // read the logic.
            logic_.switchYear(segment);
            showYearHeader();
            if (tbl) tbl->reloadData();
            showMonthHeader();
            ctx_.ui.hideActIndMsg();
        },
        lifetime_.token());
}

void ExLogDatesController::switchMonthAction(int segment) {
    logic_.switchMonth(segment);
    showMonthHeader();
    // The month matters to the table in the text log alone, where the reload makes the cell load
    // the new month's page.
    if (tbl && logic_.textLog()) tbl->reloadData();
}

void ExLogDatesController::kvMessageDidClose(KVMessageController& dialog) {
    // The header gets the first look, as it has dialogs of its own.
    if (header_.dialogDidClose(dialog)) return;
    if (ormDialog_ && &dialog == ormDialog_.get()) {
        // May destroy the dialog, so it must not be used after this. The goal and the rows are
        // then read again, since the dialog may have changed them.
        ormDialog_.reset();
        header_.showGoal();
        if (tbl) tbl->reloadData();
    }
}

// ---------------------------------------------------------------- table

int ExLogDatesController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return logic_.rowCount();
}

std::shared_ptr<ui::TableViewCell> ExLogDatesController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& path) {
    // The height is used without a check, so heightForRow must go on returning a value on every
    // path.
    return cells_.cell(table, logic_, path.row, *heightForRow(table, path));
}

std::optional<double> ExLogDatesController::heightForRow(ui::TableView& table,
                                                         const ui::IndexPath& /*path*/) {
    if (!logic_.textLog()) return ExLogDatesCells::kRowHeight;
    // The page's row fills what the header leaves: a table 460 high with a header of 110 gives
    // 350.
    return table.frame().height - (headerView_ ? headerView_->frame().height : 0);
}

void ExLogDatesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                           const ui::IndexPath& path) {
    cell.setLayoutMargins({});
    // A selected row keeps its selection look instead of getting the plain background back.
    if (!cell.isSelected()) cell.setBackgroundColor(cells_.background(logic_, path.row));
}

void ExLogDatesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // Guards against a tap on a row that the logic no longer has.
    if (path.row >= logic_.rowCount()) return;
    switch (logic_.tap(path.row)) {
        case ExLogDatesLogic::Tap::Toggled:
            table.reloadData();
            // Opening or closing a month changes the rows, so the table is reloaded and the path
            // isn't used again. The other results go on to deselectRow.
            return;
        case ExLogDatesLogic::Tap::OrmAct: {
            const LogDay* day = logic_.dayAt(path.row);
            const auto* move = day ? std::get_if<std::shared_ptr<WMove>>(&day->data) : nullptr;
            // The dialog opens only when the day's data holds a move. It is kept in ormDialog_ so
            // that kvMessageDidClose can recognise it.
            if (move) ormDialog_ = ctx_.open.exlog.presentORMActForMove(*this, *move, this);
            break;
        }
        case ExLogDatesLogic::Tap::DayPage: {
            auto [html, title] = logic_.dayPage(path.row);
            auto page = MessageController::initWithTitleHtmlText(ctx_, title, html, -1);
            page->titleHidden = false;
            page->transparentHtml = true;
            // This page is not kept in a member, so its closing doesn't match ormDialog_ and
            // refreshes nothing there.
            page->setMessageDelegate(this);
            presentViewController(page, true);
            break;
        }
        case ExLogDatesLogic::Tap::None:
            break;
    }
    table.deselectRow(path, true);
}

bool ExLogDatesController::shouldStartLoad(ui::WebView& /*webView*/, const std::string& address,
                                           ui::NavigationType /*type*/) {
    const auto link = logic_.link(address);
    // True lets the web view load the address itself. For links the logic deals with the answer is
    // false, so the month's page stays in place; a note is shown as an alert, with an empty text
    // if it has none.
    if (link.kind == ExLogDatesLogic::Link::Kind::Unhandled) return true;
    if (link.kind == ExLogDatesLogic::Link::Kind::Note)
        QZAlertManage::alert("", link.note.value_or(""), nullptr, fnd::localized("OK"), {})->show();
    return false;
}
