/*
 * Drives a table screen that lists logged sessions by month and day, or the number of days per
 * muscle. The constructor builds the navigation bar, while the header, footer and rows wait for
 * viewDidLoad, when the table outlet is there. Row, segment and edit actions change logic_ first,
 * and the table, header and buttons are then redrawn from what logic_ answers, so no second copy
 * of the rows is kept here. The segment actions do their work from a short timer behind the
 * activity indicator, and updatingGUI_ mutes them while the code itself sets the segments.
 */
#include "Classes/history/WkLogDatesController.h"

#include <utility>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"

namespace {

// Tags of the table header's segments: report type, muscles rule, year or period.
constexpr int kTagReport = 8, kTagMsRule = 14, kTagYear = 1;
// The muscles rule's row, shown only in muscles mode.
constexpr double kMsRuleHeight = 45;

}  // namespace

// logic_ is built before the bar because the choice of buttons depends on logic_.readOnly(). The
// callbacks given to cells_ and actions_ capture this and read logic_ when they are called, so
// they see the year selected at that moment.
WkLogDatesController::WkLogDatesController(const KVScreenContext& context, double initialDate)
    : KVScreen("TableView", context),
      logic_(context, initialDate),
      cells_(context, [this](int row) { monthNodeAction(row); }),
      actions_(context, *this, [this] { return logic_.selectedYear(); }) {
    buildNavigationBar();
}

std::vector<ui::Outlet> WkLogDatesController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void WkLogDatesController::buildNavigationBar() {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    const bool readOnly = logic_.readOnly();
    // Each button is 50 wide with a gap of 5, so three of them at 0, 55 and 110 end at 160, while
    // a read-only list has just the one at 0 and needs 50.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, readOnly ? 50.0 : 160.0, 40});
    btnAction = factory.buttonBarRegWithTitle("", 0, 50, this,
                                              [this](ui::Control&) { actions_.moreAction(); });
    btnAction->setIdentifier("btnAction");
    btnAction->setImage(KVImages::named(ctx_.ui.theme().themedImName("NPicActions.png")),
                        ui::StateNormal);
    right->addSubview(btnAction);
    // In a read-only list btnEditSave and btnNew stay null, which is why showButtons and enableHdr
    // test them.
    if (!readOnly) {
        btnEditSave = factory.buttonBarRegWithTitle(fnd::localized("tbEdit"), 55, 50, this,
                                                    [this](ui::Control&) { editSaveAction(); });
        btnEditSave->setIdentifier("btnEditSave");
        right->addSubview(btnEditSave);
        btnNew = factory.buttonBarRegWithTitle("", 110, 50, this,
                                               [this](ui::Control&) { newLogAction(); });
        btnNew->setIdentifier("btnNew");
        factory.setBtnImgPlus(btnNew.get());
        right->addSubview(btnNew);
    }
    titleView_ =
        ctx_.nav.navigationItem(navigationItem(), fnd::localized("hmHistory"), 15, 2, right);
}

void WkLogDatesController::viewDidLoad() {
    if (!tbl) return;
    // Held until the end of the set-up so that a segment index set by buildHeader can't start a
    // switch action and its timer.
    updatingGUI_ = true;
    // The optional background view is taken out and the table gets the whole view in its place.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    buildHeader();
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100});
    footer->setAutoresizingMask(ui::FlexibleWidth);
    emptyLine_ = std::make_shared<ui::Label>(gfx::Rect{15, 10, 290, 80});
    emptyLine_->setIdentifier("lblNoSessions");
    emptyLine_->setAutoresizingMask(ui::FlexibleWidth);
    emptyLine_->setNumberOfLines(0);
    emptyLine_->setTextAlignment(gfx::TextAlignment::Center);
    footer->addSubview(emptyLine_);
    tbl->setTableFooterView(footer);
    tbl->setSeparatorInset({});
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    // The rows come after the data source, the delegate and emptyLine_, as showRows reloads
    // through the first two and writes the text of the third.
    showRows();
    showButtons();
    enableHdr();
    updatingGUI_ = false;
}

// Creates the header, connects its segments to the switch actions and then sets their starting
// indexes from logic_. The actions are connected before the indexes are set, so the caller must
// hold updatingGUI_.
void WkLogDatesController::buildHeader() {
    header_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, tbl->frame().width, 95});
    header_->setClipsToBounds(true);
    ctx_.ui.headerFactory().initExDatesHdrView(*header_, nullptr);
    // One helper connects all three controls: it takes the member function to call and passes it
    // the selected index. A tag without a segmented control is skipped.
    auto wire = [this](int tag, void (WkLogDatesController::*action)(int)) {
        if (auto* s = segments(tag))
            s->addTarget(this, ui::ValueChanged, [this, action](ui::Control& c) {
                (this->*action)(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            });
    };
    wire(kTagReport, &WkLogDatesController::switchReportAction);
    wire(kTagMsRule, &WkLogDatesController::switchMsLessMore);
    wire(kTagYear, &WkLogDatesController::switchYearAction);
    for (auto [tag, name] : {std::pair{kTagReport, "sgmReport"}, std::pair{kTagMsRule, "sgmMsRule"},
                             std::pair{kTagYear, "sgmYear"}})
        if (auto* s = segments(tag)) s->setIdentifier(name);
    if (auto* s = segments(kTagReport)) s->setSelectedSegmentIndex(logic_.reportType());
    if (auto* s = segments(kTagMsRule)) s->setSelectedSegmentIndex(logic_.moreForMs() ? 1 : 0);
    showYearHeader();
}

// Gives null before the header exists, and also when the tagged view is missing or is another kind
// of view, so callers test the result.
ui::SegmentedControl* WkLogDatesController::segments(int tag) const {
    return header_ ? dynamic_cast<ui::SegmentedControl*>(header_->viewWithTag(tag)) : nullptr;
}

// Fits the header to the report type: the tag kTagYear control offers periods in muscles mode and
// years otherwise, and the muscles rule's row is shown or hidden.
void WkLogDatesController::showYearHeader() {
    if (!header_ || !tbl) return;
    // The earlier value is put back at the end instead of false, because viewDidLoad calls this
    // while its own update is still running.
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    const bool muscles = logic_.reportType() == WkLogDatesLogic::kMuscles;
    if (auto* year = segments(kTagYear)) {
        if (muscles)
            ctx_.ui.headerFactory().initSgmPeriods(*year, logic_.selectedPeriod(),
                                                   logic_.limit3Y());
        else
            ctx_.ui.headerFactory().initSgmYear(*year, logic_.selectedYear());
    }
    if (auto* rule = segments(kTagMsRule)) {
        // True only when the visibility has to change, so repeated calls don't add or take the 45
        // twice. For example, a header of 95 with the rule visible shrinks to 50 in days mode,
        // stays 50 on the next call and returns to 95 in muscles mode.
        if (rule->isHidden() == muscles) {
            rule->setHidden(!muscles);
            gfx::Rect f = header_->frame();
            f.height += muscles ? kMsRuleHeight : -kMsRuleHeight;
            header_->setFrame(f);
        }
    }
    header_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
    // Set again after the frame may have changed, so that the table works with the header's
    // present height.
    tbl->setTableHeaderView(header_);
    updatingGUI_ = wasUpdating;
}

// While editing, the two bar buttons read as save and cancel, otherwise as edit and back. The
// titles differ in length, so the fitting comes last.
void WkLogDatesController::showButtons() {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    const bool editing = logic_.editing();
    if (btnEditSave) {
        editing ? factory.initBtnBarDone(*btnEditSave) : factory.initBtnBarReg(*btnEditSave);
        KVControlFactory::button(*btnEditSave, fnd::localized(editing ? "tbSave" : "tbEdit"));
    }
    if (ui::Button* back = titleView_ ? titleView_->backButton() : nullptr) {
        editing ? factory.initBtnBarReg(*back) : factory.initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized(editing ? "tbCancel" : "tbBack"));
    }
    if (titleView_) titleView_->fitButtonsToTitles();
}

// The answers of logic_ depend on the report type, the editing state and whether the year has
// rows, so this has to follow a change to any of them.
void WkLogDatesController::enableHdr() {
    if (btnAction) btnAction->setEnabled(logic_.actionEnabled());
    if (btnEditSave) btnEditSave->setEnabled(logic_.editEnabled());
    if (btnNew) btnNew->setEnabled(logic_.newLogEnabled());
    const bool on = logic_.segmentsEnabled();
    for (int tag : {kTagReport, kTagMsRule, kTagYear}) {
        // Switched off, the segments say so by their faint titles; the control keeps its
        // fill whole, as a faint title on a dimmed fill read as the fill itself.
        if (auto* s = segments(tag)) s->setEnabled(on);
    }
}

// Uses tbl without a test, so the caller must know that it is there. emptyLine_ may still be null.
void WkLogDatesController::showRows() {
    tbl->reloadData();
    if (!emptyLine_) return;
    // An empty year says how a session gets into it rather than showing nothing.
    emptyLine_->setText(logic_.emptyText());
    ctx_.ui.controlFactory().initTxtLbl(*emptyLine_);
    // Set after initTxtLbl so that the text is centred whatever style that call applied.
    emptyLine_->setTextAlignment(gfx::TextAlignment::Center);
}

// The navigation item is fitted at each layout pass, but the colours are applied here on the first
// pass only. laidOut_ is set before the call, so a layout pass started from inside it doesn't
// apply them again.
void WkLogDatesController::viewWillLayoutSubviews() {
    fixNavItemSize();
    if (laidOut_) return;
    laidOut_ = true;
    schemeDidChange();
}

void WkLogDatesController::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setShowsSeparators(logic_.reportType() == WkLogDatesLogic::kDays);
    if (header_) {
        header_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
        header_->setNeedsDisplay();
    }
    // viewForHeader makes these on demand, so the entries are null until muscles mode has been
    // shown.
    for (auto& h : sectionHeaders_)
        if (h)
            h->setHdrtype(ctx_.ui.theme().isDark()
                              ? 6
                              : KVTheme::tblHdrTypeForScheme(ctx_.ui.theme().scheme()));
    // Reloading the rows sends them through willDisplayCell again, which gives them their
    // background under the new scheme.
    showRows();
}

void WkLogDatesController::viewWillAppear(bool /*animated*/) {
    // reloadIfNeeded stands first in the test, so changed data is read again even when there is no
    // table to show it.
    if (logic_.reloadIfNeeded() && tbl) showRows();
    enableHdr();
}

void WkLogDatesController::viewDidAppear(bool /*animated*/) {
    // Taking the row uses up the initial date in days mode, so coming back to this screen later
    // doesn't move the selection again.
    if (auto row = logic_.takeInitialRow(); row && tbl) {
        tbl->selectRow(ui::IndexPath{0, *row}, false, ui::TableView::ScrollPosition::Middle);
    }
    screenDidAppear();
}

void WkLogDatesController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

void WkLogDatesController::reload() {
    logic_.reload();
    if (tbl) showRows();
    enableHdr();
}

// ---------------------------------------------------------------- actions

void WkLogDatesController::afterIndicator(std::function<void()> work) {
    ctx_.ui.showActIndWithOptions(1);
    fnd::mainLoop().scheduleTimer(
        0.01, false,
        [this, work = std::move(work)](fnd::Timer&) {
            work();
            ctx_.ui.hideActIndMsg();
        },
        lifetime_.token());
}

// In muscles mode the same control picks a period, and logic_.switchYear tells the two cases
// apart. The header follows the logic because its titles are made from the new year or period.
void WkLogDatesController::switchYearAction(int segment) {
    if (updatingGUI_) return;
    afterIndicator([this, segment] {
        logic_.switchYear(segment);
        showYearHeader();
        if (tbl) showRows();
        enableHdr();
    });
}

void WkLogDatesController::switchReportAction(int segment) {
    if (updatingGUI_) return;
    afterIndicator([this, segment] {
        logic_.switchReport(segment);
        reportSwitched();
    });
}

void WkLogDatesController::switchMsLessMore(int segment) {
    if (updatingGUI_) return;
    afterIndicator([this, segment] {
        logic_.switchMsRule(segment == 1);
        reportSwitched();
    });
}

// Shared end of both report switches, called once logic_ holds the new rows. The selection is
// dropped first, since its index path refers to the old rows.
void WkLogDatesController::reportSwitched() {
    if (!tbl) return;
    if (auto selected = tbl->indexPathForSelectedRow()) tbl->deselectRow(*selected, false);
    tbl->setShowsSeparators(logic_.reportType() == WkLogDatesLogic::kDays);
    // Buttons and header change at once, while the rows are reloaded 0.1 s later. The token
    // cancels this if the controller goes away in between.
    fnd::mainLoop().performAfter(
        0.1,
        [this] {
            if (tbl) showRows();
        },
        lifetime_.token());
    showButtons();
    showYearHeader();
    enableHdr();
}

void WkLogDatesController::editSaveAction() {
    setEditing(!logic_.editing(), true);
}

// logic_ goes first: on leaving editing it writes the pending deletions and reads the year again,
// and showRows then draws that result.
void WkLogDatesController::setEditing(bool editing, bool animated) {
    if (logic_.reportType() != WkLogDatesLogic::kDays) return;
    logic_.setEditing(editing);
    if (tbl) {
        tbl->setEditing(editing, animated);
        showRows();
    }
    showButtons();
    enableHdr();
}

void WkLogDatesController::newLogAction() {
    logic_.newLog();
}

void WkLogDatesController::monthNodeAction(int row) {
    // False comes back for a row that is no month, and for any row while editing; the table is
    // then left alone.
    if (logic_.toggleMonth(row) && tbl) showRows();
}

// ---------------------------------------------------------------- table

int WkLogDatesController::numberOfSections(ui::TableView& /*table*/) {
    return logic_.sectionCount();
}

int WkLogDatesController::numberOfRows(ui::TableView& /*table*/, int section) {
    return logic_.rowCount(section);
}

std::shared_ptr<ui::TableViewCell> WkLogDatesController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& path) {
    return cells_.cell(table, logic_, path);
}

// Uses the same test as editingStyleForRow, so a row that can be edited always offers deletion.
bool WkLogDatesController::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return logic_.canDelete(path.section, path.row);
}

ui::TableViewCell::EditingStyle WkLogDatesController::editingStyleForRow(
    ui::TableView& /*table*/, const ui::IndexPath& path) {
    return logic_.canDelete(path.section, path.row) ? ui::TableViewCell::EditingStyle::Delete
                                                    : ui::TableViewCell::EditingStyle::None;
}

void WkLogDatesController::commitEditingStyle(ui::TableView& table,
                                              ui::TableViewCell::EditingStyle style,
                                              const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete || !logic_.deleteRow(path.row)) return;
    // logic_ has already dropped the day, so rowCount is one lower, as a row deletion requires: 4
    // entries and 3 report rows make 7 rows, then 6. Outside editing the whole year has been read
    // again and other rows may differ too, so the table is reloaded instead.
    if (logic_.editing()) {
        table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
        return;
    }
    // A swipe outside editing has been written already.
    table.setEditing(false, false);
    showRows();
    enableHdr();
}

// Only day rows have a height that depends on their content and on the table's width; month and
// report rows are 40, muscle rows 37.
std::optional<double> WkLogDatesController::heightForRow(ui::TableView& table,
                                                         const ui::IndexPath& path) {
    if (logic_.reportType() == WkLogDatesLogic::kMuscles) return 37;
    if (logic_.kindAt(path.section, path.row) == WkLogDatesLogic::Kind::Day)
        return cells_.dayHeight(logic_, path.row, table.frame().width);
    return 40;
}

std::optional<double> WkLogDatesController::heightForHeader(ui::TableView& /*table*/,
                                                            int /*section*/) {
    return logic_.reportType() == WkLogDatesLogic::kMuscles ? 20 : 0;
}

// Makes one header per muscle group when first asked for and keeps it. The bounds test protects
// sectionHeaders_, which has room for sections 0 and 1.
std::shared_ptr<ui::View> WkLogDatesController::viewForHeader(ui::TableView& table, int section) {
    if (logic_.reportType() != WkLogDatesLogic::kMuscles || section < 0 || section > 1)
        return nullptr;
    auto& header = sectionHeaders_[static_cast<size_t>(section)];
    if (!header) {
        const auto& theme = ctx_.ui.theme();
        const int scheme = theme.scheme();
        header = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, table.frame().width, 20});
        header->setHdrtype(scheme == KVTheme::kDarkScheme ? 6
                                                          : KVTheme::tblHdrTypeForScheme(scheme));
        // The label ends at 310, and its flexible left margin keeps its distance from the right
        // edge when the header gets wider.
        auto label = std::make_shared<ui::Label>(gfx::Rect{100, 0, 210, 20});
        label->setText(fnd::localized("WkDays"));
        label->setFont(gfx::Font::boldSystem(14));
        label->setTextColor(theme.clrStripText);
        label->setShadowColor(theme.clrStripShadow);
        label->setShadowOffset({0, 1});
        label->setTextAlignment(gfx::TextAlignment::Right);
        label->setBackgroundColor(gfx::Color::clear());
        label->setAutoresizingMask(ui::FlexibleLeftMargin);
        header->addSubview(label);
    }
    return header;
}

void WkLogDatesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                           const ui::IndexPath& path) {
    cell.setLayoutMargins({});
    // A selected cell keeps its selection colour, such as the row picked in viewDidAppear.
    if (cell.isSelected()) return;
    cell.setBackgroundColor(cells_.background(logic_, path));
}

bool WkLogDatesController::shouldHighlightRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    // A muscle without a logged day in the period has tag 0 and doesn't light up, which matches
    // logic_.select, where it opens nothing.
    if (logic_.reportType() != WkLogDatesLogic::kMuscles) return true;
    return logic_.muscleAt(path.section, path.row).tag > 0;
}

void WkLogDatesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    logic_.select(path.section, path.row);
    table.deselectRow(path, true);
}
