#include "Classes/measure/MsrLogDatesController.h"

#include <utility>

#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/Msr.h"
#include "Classes/measure/MsrController.h"
#include "Classes/shell/CalcOpeners.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/shell/MeasureOpeners.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Header tags (KVHeaderFactory::initMsrDatesHdrView).
enum MsrDatesHdrTag {
    kMsrHdrYear = 1,
    kMsrHdrUnits = 2,
    kMsrHdrSides = 3,
    kMsrHdrGoal = 4,
    kMsrHdrGoalVal = 6,
    kMsrHdrGoalDate = 7,
    kMsrHdrName = 21,
};
constexpr int kMsrDatesAlertTag = 1;
// The first measurement id whose history offers no comparison.
constexpr int kMsrDatesNoCompareFrom = 21;
constexpr double kMsrDatesDelay = 0.1;
// Body-fat screens take the units and gender of the values they open.
constexpr int kMsrDatesFatUnits = 4;
constexpr int kMsrDatesFatGender = 2;

template <class T>
T* msrHdrControl(TblGrpHdrView& header, int tag) {
    return dynamic_cast<T*>(header.viewWithTag(tag));
}

}  // namespace

MsrLogDatesController::MsrLogDatesController(const KVScreenContext& context, int msrIdn, int side)
    : ui::ViewController("TableView"), ctx_(context), logic_(context, msrIdn, side), cells_(context) {
    buildNavigationBar();
}

MsrLogDatesController::~MsrLogDatesController() {
    if (tbl) {
        tbl->setDataSource(nullptr);
        tbl->setDelegate(nullptr);
    }
    if (goalDialog_) goalDialog_->setMessageDelegate(nullptr);
}

std::vector<ui::Outlet> MsrLogDatesController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void MsrLogDatesController::later(std::function<void()> action) {
    fnd::mainLoop().performAfter(kMsrDatesDelay, std::move(action), lifetimeToken());
}

// ---------------------------------------------------------------- building

void MsrLogDatesController::buildNavigationBar() {
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 155, 40});
    sgmView = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 5, 100, 30});
    sgmView->setIdentifier("sgmView");
    ctx_.ui.initSegmentTableChart(
        *sgmView, 0, this,
        [this](ui::Control& c) {
            sgmViewAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        true);
    if (logic_.msrIdn() >= kMsrDatesNoCompareFrom && sgmView->numberOfSegments() >= 3)
        sgmView->setEnabled(false, 2);
    right->addSubview(sgmView);
    btnEditSave = ctx_.ui.controlFactory().buttonBarRegWithTitle(
        "", 105, 50, this, [this](ui::Control&) { editSaveAction(); });
    btnEditSave->setIdentifier("btnEditSave");
    right->addSubview(btnEditSave);
    titleView_ = ctx_.nav.navigationItem(navigationItem(), logic_.name(), 0, 2, right);
    showBtnEditSave();
}

void MsrLogDatesController::viewDidLoad() {
    if (!tbl) return;
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    tbl->setBackgroundColor(gfx::Color::clear());
    headerView_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 0});
    headerView_->setHdrtype(ctx_.ui.theme().scheme() == 3 ? 7 : 0);
    headerView_->setOpaque(false);
    headerView_->setBackgroundColor(gfx::Color::clear());
    ctx_.ui.initMsrDatesHdrView(*headerView_, logic_.hasSides(), logic_.showUnits(), true);
    lblMsrName = msrHdrControl<ui::Label>(*headerView_, kMsrHdrName);
    sgmYear = msrHdrControl<ui::SegmentedControl>(*headerView_, kMsrHdrYear);
    sgmUnit = msrHdrControl<ui::SegmentedControl>(*headerView_, kMsrHdrUnits);
    sgmSides = msrHdrControl<ui::SegmentedControl>(*headerView_, kMsrHdrSides);
    btnGoal = msrHdrControl<ui::Button>(*headerView_, kMsrHdrGoal);
    lblGoalVal = msrHdrControl<ui::Label>(*headerView_, kMsrHdrGoalVal);
    lblGoalDate = msrHdrControl<ui::Label>(*headerView_, kMsrHdrGoalDate);
    if (lblMsrName) lblMsrName->setText(logic_.name());
    for (auto [view, name] : {std::pair<ui::View*, const char*>{sgmYear, "sgmYear"},
                              {sgmUnit, "sgmUnit"},
                              {sgmSides, "sgmSides"},
                              {lblGoalVal, "lblGoalVal"},
                              {lblGoalDate, "lblGoalDate"}})
        if (view) view->setIdentifier(name);
    updatingGUI_ = true;
    if (sgmYear)
        sgmYear->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            if (updatingGUI_) return;
            logic_.switchYear(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            showYear();
            reloadData();
        });
    if (sgmSides) {
        sgmSides->setSelectedSegmentIndex(logic_.selectedSide());
        sgmSides->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            if (updatingGUI_) return;
            logic_.switchSide(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            showGoal();
            reloadData();
        });
    }
    if (sgmUnit && logic_.showUnits()) {
        const bool weight = logic_.msrType() == 0;
        sgmUnit->setTitle(fnd::localized(weight ? "lb" : "in"), 0);
        sgmUnit->setTitle(fnd::localized(weight ? "kg" : "cm"), 1);
        sgmUnit->setEnabled(true);
        sgmUnit->setAlpha(1);
        sgmUnit->setSelectedSegmentIndex(logic_.selectedUnits());
        sgmUnit->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            if (updatingGUI_) return;
            logic_.setSelectedUnits(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            showGoal();
            reloadData();
        });
    }
    if (btnGoal) {
        btnGoal->setIdentifier("btnGoal");
        btnGoal->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { goalAction(); });
    }
    updatingGUI_ = false;
    showYear();
    showGoal();
    tbl->setTableHeaderView(headerView_);
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 80});
    footer->setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(footer);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->reloadData();
}

void MsrLogDatesController::setSelectedUnits(int units) {
    logic_.setSelectedUnits(units);
    if (!isViewLoaded()) return;
    updatingGUI_ = true;
    if (sgmUnit && logic_.showUnits()) sgmUnit->setSelectedSegmentIndex(logic_.selectedUnits());
    updatingGUI_ = false;
    showGoal();
    reloadData();
}

void MsrLogDatesController::showYear() {
    updatingGUI_ = true;
    if (sgmYear) ctx_.ui.initSgmYear(*sgmYear, logic_.selectedYear());
    updatingGUI_ = false;
}

void MsrLogDatesController::showGoal() {
    const auto texts = logic_.goalTexts();
    if (lblGoalVal) lblGoalVal->setText(texts.value);
    if (lblGoalDate) lblGoalDate->setText(texts.date);
}

void MsrLogDatesController::reloadData() {
    if (tbl) tbl->reloadData();
}

void MsrLogDatesController::showBtnEditSave() {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    if (btnEditSave) {
        if (editing_) {
            factory.initBtnBarDone(*btnEditSave);
            KVControlFactory::button(*btnEditSave,
                                     fnd::localized(logic_.isFat() ? "Done" : "tbSave"));
        } else {
            factory.initBtnBarReg(*btnEditSave);
            KVControlFactory::button(*btnEditSave, fnd::localized("tbEdit"));
        }
        btnEditSave->setEnabled(!logic_.readOnly());
    }
    if (ui::Button* back = titleView_ ? titleView_->backButton() : nullptr) {
        editing_ ? factory.initBtnBarReg(*back) : factory.initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized(editing_ ? "tbCancel" : "tbBack"));
    }
}

// ---------------------------------------------------------------- life cycle

void MsrLogDatesController::viewDidLayoutSubviews() {
    if (!laidOut_ && tbl) {
        laidOut_ = true;
        origY_ = tbl->frame().y;
        origH_ = tbl->frame().height;
        schemeDidChange();
    }
    ctx_.nav.fixSizeNavItem(navigationItem());
}

void MsrLogDatesController::schemeDidChange() {
    if (!tbl) return;
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    if (headerView_) {
        headerView_->setHdrtype(ctx_.ui.theme().scheme() == 3 ? 7 : 0);
        headerView_->setNeedsDisplay();
    }
    if (laidOut_) {
        gfx::Rect f = tbl->frame();
        f.y = origY_;
        f.height = origH_;
        tbl->setFrame(f);
    }
    tbl->reloadData();
}

void MsrLogDatesController::viewWillAppear(bool /*animated*/) {
    if (!ctx_.data.msrLogDirty()) return;
    ctx_.data.setMsrLogDirty(false);
    logic_.reload();
    showGoal();
    reloadData();
}

void MsrLogDatesController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    ctx_.nav.setRestoringGUI(false);
    ctx_.nav.showFileNum();
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

void MsrLogDatesController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    ctx_.nav.hideFileNum();
}

unsigned MsrLogDatesController::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientations();
}

void MsrLogDatesController::hkShowNewMsr(int idn) {
    if (idn != logic_.msrIdn()) return;
    logic_.reload();
    showGoal();
    reloadData();
}

// ---------------------------------------------------------------- editing and deleting

void MsrLogDatesController::editSaveAction() {
    setEditing(!editing_, true);
}

void MsrLogDatesController::setEditing(bool editing, bool animated) {
    const bool leaving = editing_ && !editing;
    editing_ = editing;
    if (tbl) tbl->setEditing(editing, animated);
    showBtnEditSave();
    enableControls();
    if (leaving) leaveEditing();
}

void MsrLogDatesController::enableControls() {
    const bool on = !editing_;
    for (ui::Control* c : std::initializer_list<ui::Control*>{sgmYear, sgmUnit, sgmSides, sgmView.get(), btnGoal})
        if (c) c->setEnabled(on);
    for (ui::Label* l : {lblGoalVal, lblGoalDate})
        if (l) l->setEnabled(on);
    if (on && sgmUnit && !logic_.showUnits()) sgmUnit->setEnabled(false);
}

void MsrLogDatesController::leaveEditing() {
    ctx_.ui.showActIndWithOptions(4);
    later([this] { doDelete(); });
}

void MsrLogDatesController::doDelete() {
    logic_.applyDeletes();
    showGoal();
    reloadData();
    ctx_.ui.hideActIndMsg();
}

bool MsrLogDatesController::canEditRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    return !logic_.readOnly() && logic_.kindAt(path.row) == MsrLogDatesLogic::Kind::Day;
}

ui::TableViewCell::EditingStyle MsrLogDatesController::editingStyleForRow(
    ui::TableView& table, const ui::IndexPath& path) {
    return canEditRow(table, path) ? ui::TableViewCell::EditingStyle::Delete
                                   : ui::TableViewCell::EditingStyle::None;
}

void MsrLogDatesController::commitEditingStyle(ui::TableView& table,
                                               ui::TableViewCell::EditingStyle style,
                                               const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete || !canEditRow(table, path)) return;
    if (logic_.isFat()) {
        pathDelete_ = path.row;
        auto sheet = QZAlertManage::actionSheet(
            fnd::localized("msrFatDelWhat"), this,
            ui::Device::isTablet() ? std::nullopt : std::optional(fnd::localized("Cancel")),
            fnd::localized("msrFatDelAll"), {fnd::localized("msrFatDelThis")});
        sheet->setTag(kMsrDatesAlertTag);
        sheet->showInView(&view());
        if (!editing_) {
            // A swipe: nothing is pending, so leaving edit mode only re-enables the controls.
            table.setEditing(false, false);
            showBtnEditSave();
            enableControls();
        }
        return;
    }
    if (!logic_.removeRow(path.row)) return;
    table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
    if (!editing_) {
        table.setEditing(false, false);
        leaveEditing();
    }
}

void MsrLogDatesController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    const auto row = pathDelete_;
    pathDelete_.reset();
    if (sheet.tag() != kMsrDatesAlertTag || !row || buttonIndex < 0 ||
        buttonIndex == sheet.cancelButtonIndex() || logic_.kindAt(*row) != MsrLogDatesLogic::Kind::Day)
        return;
    if (buttonIndex == sheet.destructiveButtonIndex()) {
        logic_.deleteAllSavedWith(*row);
        showGoal();
        reloadData();
        return;
    }
    if (!logic_.removeRow(*row)) return;
    if (tbl) tbl->deleteRows({ui::IndexPath{0, *row}}, ui::TableView::RowAnimation::Fade);
    doDelete();
}

// ---------------------------------------------------------------- opening a value

void MsrLogDatesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                            const ui::IndexPath& path) {
    cell.setLayoutMargins({});
    if (!cell.isSelected()) cell.setBackgroundColor(cells_.background(logic_, path.row));
}

int MsrLogDatesController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return logic_.rowCount();
}

std::shared_ptr<ui::TableViewCell> MsrLogDatesController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    return cells_.cell(table, logic_, path.row);
}

void MsrLogDatesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    if (path.row >= logic_.rowCount()) return;
    if (logic_.toggleMonth(path.row)) {
        table.reloadData();
        return;
    }
    table.deselectRow(path, true);
    openValue(path.row);
}

void MsrLogDatesController::openValue(int row) {
    const LogDay* day = logic_.dayAt(row);
    if (!day || logic_.readOnly()) return;
    if (logic_.isFat()) {
        ctx_.open.calc.showFatCalc(logic_.fatMethodAt(day->date), kMsrDatesFatUnits,
                                   kMsrDatesFatGender, day->date, true, false);
    } else if (auto* nav = navigationController()) {
        nav->pushViewController(std::make_shared<MsrController>(
                                    ctx_, logic_.msrIdn(), logic_.selectedUnits(), day->date),
                                true);
    }
    ctx_.data.setMsrLogDirty(true);
}

// ---------------------------------------------------------------- goal

void MsrLogDatesController::goalAction() {
    const auto idn = logic_.goalIdnForEdit();
    MsrGoalStruct* goal = idn ? logic_.goalRecord(*idn) : nullptr;
    KVModel* kv = ctx_.data.kv();
    if (!goal || !kv) return;
    double lastVal = 0, lastDt = 0;
    if (auto last = kv->msrLast(*idn)) {
        lastVal = last->val;
        lastDt = last->date;
    }
    goalDialog_ = ctx_.open.measure.presentGoalEdit(*this, *goal, logic_.msrType(), logic_.name(),
                                                    logic_.selectedUnits(), lastVal, lastDt, this);
}

void MsrLogDatesController::kvMessageDidClose(KVMessageController& dialog) {
    if (goalDialog_ && &dialog == goalDialog_.get()) {
        goalDialog_.reset();
        if (dialog.messageResult() == 0) {
            logic_.saveGoals();
            showGoal();
            reloadData();
        }
        return;
    }
    // The user's age and gender, asked before the comparison.
    if (dialog.messageResult() == 0) later([this] { switchToCompare(); });
}

// ---------------------------------------------------------------- view switch

void MsrLogDatesController::sgmViewAction(int segment) {
    if (updatingGUI_) return;
    switch (const auto choice = logic_.viewFor(segment)) {
        case MsrHistoryLogic::ViewChoice::Table:
        case MsrHistoryLogic::ViewChoice::Chart:
            logic_.switchTo(choice);
            return;
        case MsrHistoryLogic::ViewChoice::Compare:
            later([this] { switchToCompare(); });
            return;
        case MsrHistoryLogic::ViewChoice::AskToShare: {
            auto alert = QZAlertManage::alert("", fnd::localized("srvStatsPermMsg"), this,
                                              fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(kMsrDatesAlertTag);
            alert->show();
            return;
        }
    }
}

void MsrLogDatesController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    if (alert.tag() != kMsrDatesAlertTag || buttonIndex < 0) return;
    if (logic_.answerShare(buttonIndex == 1)) {
        later([this] { switchToCompare(); });
        return;
    }
    updatingGUI_ = true;
    if (sgmView) sgmView->setSelectedSegmentIndex(0);
    updatingGUI_ = false;
}

void MsrLogDatesController::switchToCompare() {
    logic_.switchToCompare(this);
}
