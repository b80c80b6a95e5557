#include "Classes/history/ExLogCompareController.h"

#include <utility>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

ExLogCompareController::ExLogCompareController(const KVScreenContext& context)
    : KVScreen("LogCmp", context), model_(context), kit_(context, *this) {
    buildNavigationBar();
}

ExLogCompareController::~ExLogCompareController() {
    if (picker_) picker_->end();
    for (int tag : {kTagStats, kTagGndrAge})
        if (auto* f = field(tag)) f->setDelegate(nullptr);
    if (webView_) webView_->setDelegate(nullptr);
    model_.closeFile();
}

std::vector<ui::Outlet> ExLogCompareController::layoutOutlets() {
    return {ui::outlet("webView", webView_)};
}

void ExLogCompareController::buildNavigationBar() {
    sgmView_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, 150, 30});
    sgmView_->setIdentifier("sgmView");
    ctx_.ui.initSegmentTableChart(
        *sgmView_, 2, this,
        [this](ui::Control& c) {
            sgmViewAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        true);
    auto title = ctx_.nav.navigationItem(navigationItem(), fnd::localized("History"),
                                         model_.exId() != 0 ? 30 : 15, 2, sgmView_);
    if (ui::Button* back = title ? title->backButton() : nullptr) {
        ctx_.ui.controlFactory().initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized("tbBack"));
    }
}

void ExLogCompareController::setSelectedUnits(int units) {
    model_.setSelectedUnits(units);
    if (isViewLoaded()) showUnits();
}

ui::View* ExLogCompareController::control(int tag) const {
    return headerView_ ? headerView_->viewWithTag(tag) : nullptr;
}

ui::TextField* ExLogCompareController::field(int tag) const {
    return dynamic_cast<ui::TextField*>(control(tag));
}

std::shared_ptr<ui::TextField> ExLogCompareController::fieldShared(int tag) const {
    if (!headerView_) return nullptr;
    for (const auto& sub : headerView_->subviews())
        if (sub->tag() == tag) return std::dynamic_pointer_cast<ui::TextField>(sub);
    return nullptr;
}

void ExLogCompareController::setLabel(int tag, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Label*>(control(tag))) label->setText(text);
}

void ExLogCompareController::buildHeader() {
    updatingGUI_ = true;
    headerView_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 0});
    ctx_.ui.initExCmpHdrView(*headerView_);
    headerView_->setOpaque(false);
    headerView_->setBackgroundColor(gfx::Color::clear());
    for (auto [tag, name] : {std::pair{kTagGndrAge, "edtGndrAge"}, std::pair{kTagUnits, "sgmUnits"},
                             std::pair{kTagStats, "edtStats"}, std::pair{kTagMyData, "btnMyData"}})
        if (ui::View* v = control(tag)) v->setIdentifier(name);
    if (auto* units = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
        units && model_.exType() == 2) {
        units->setSelectedSegmentIndex(model_.selectedUnits());
        units->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchUnitAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    if (auto* myData = dynamic_cast<ui::Button*>(control(kTagMyData)))
        myData->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { goalAction(); });
    setLabel(kTagGndrAgeDescr, fnd::localized("srvStatsOthersProps"));
    for (int tag : {kTagStats, kTagGndrAge})
        if (auto* f = field(tag)) f->setDelegate(this);
    updatingGUI_ = false;
}

void ExLogCompareController::viewDidLoad() {
    buildHeader();
    showStatsType();
    showMyGndrAge();
    view().addSubview(headerView_);
    if (webView_) {
        webView_->setOpaque(false);
        webView_->setBackgroundColor(gfx::Color::clear());
        webView_->setDelegate(this);
    }
    showUnits();
    setControlsEnabled(false);
    kit_.load(
        ctx_.open.history.cmpNeedDownloadEx(model_.exId()),
        [this] { ctx_.open.history.cmpDownloadEx(model_.exId()); }, [this] { openFile(); });
}

void ExLogCompareController::viewWillLayoutSubviews() {
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void ExLogCompareController::schemeDidChange() {
    kit_.arrange(headerView_.get(), webView_.get());
}

void ExLogCompareController::viewWillAppear(bool /*animated*/) {
    kit_.willAppear();
}

void ExLogCompareController::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void ExLogCompareController::viewWillDisappear(bool /*animated*/) {
    if (picker_) picker_->end();
    kit_.willDisappear();
    screenWillDisappear();
}

// ---------------------------------------------------------------- the page

void ExLogCompareController::openFile() {
    const bool found = model_.openFile();
    if (found) {
        setControlsEnabled(true);
        showCmpGndrAge();
    }
    initChart();
}

void ExLogCompareController::initChart() {
    const auto mine = model_.ownValues();
    html_ = ctx_.open.history.cmpHtmlForVals(
        model_.valueSet(), model_.statLongName(), model_.msrType(), model_.selectedUnits(),
        model_.cmpGender(), model_.cmpAge(), mine, model_.defAgr());
    kit_.showPage(webView_.get(), html_);
}

bool ExLogCompareController::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                             ui::NavigationType /*type*/) {
    return kit_.shouldFollow(
        url, [this] { model_.toggleMore(); }, [this] { initChart(); });
}

// ---------------------------------------------------------------- header

void ExLogCompareController::showStatsType() {
    if (auto* f = field(kTagStats)) f->setText(model_.statShortName());
    setLabel(kTagStatsDescr, model_.statLongName());
}

void ExLogCompareController::showCmpGndrAge() {
    if (auto* f = field(kTagGndrAge)) f->setText(model_.cmpGndrAgeText());
}

void ExLogCompareController::showMyGndrAge() {
    setLabel(kTagMyDataCaption, fnd::localized("srvMyData"));
    setLabel(kTagMyGender, model_.myGenderText());
    setLabel(kTagMyAge, model_.myAgeText());
}

void ExLogCompareController::showUnits() {
    auto* units = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
    if (!units) return;
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    units->setHidden(!model_.showsUnits());
    ctx_.ui.initSgmUnits(*units, 0);
    units->setSelectedSegmentIndex(model_.selectedUnits());
    updatingGUI_ = was;
}

void ExLogCompareController::setControlsEnabled(bool enabled) {
    controlsEnabled_ = enabled;
    for (int tag : {kTagGndrAge, kTagUnits, kTagStats, kTagMyData})
        if (auto* c = dynamic_cast<ui::Control*>(control(tag))) c->setEnabled(enabled);
}

void ExLogCompareController::switchUnitAction(int segment) {
    if (updatingGUI_) return;
    model_.setSelectedUnits(segment);
    initChart();
}

void ExLogCompareController::sgmViewAction(int segment) {
    if (updatingGUI_) return;
    if (segment == 0) ctx_.open.history.switchToExLogTableWithUnits(model_.selectedUnits());
    if (segment == 1) ctx_.open.history.switchToExLogChartWithUnits(model_.selectedUnits());
}

// ---------------------------------------------------------------- the user's own data

void ExLogCompareController::goalAction() {
    kit_.openMyData(control(kTagMyData), this);
}

void ExLogCompareController::kvMessageDidClose(KVMessageController& dialog) {
    if (!kit_.myDataClosedWithOK(dialog)) return;
    model_.initMyGndrAge();
    showMyGndrAge();
    kit_.later(0, [this] { openFile(); });
}

// ---------------------------------------------------------------- pickers

bool ExLogCompareController::textFieldShouldBeginEditing(ui::TextField& edited) {
    const int tag = edited.tag();
    if (tag != kTagStats && tag != kTagGndrAge) return true;
    if (picker_) picker_->end();
    if (auto* before = field(pickedTag_)) before->setTextColor(ctx_.ui.theme().clrText);
    pickedTag_ = tag;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = tag == kTagStats ? std::vector<int>{model_.statRow()}
                                  : std::vector<int>{model_.genderRow(), model_.ageRow()};
    KVPickerSession::Actions actions;
    actions.ok = [this] { pickerOK(); };
    updatingGUI_ = true;
    picker_->beginPicker(fieldShared(tag), std::move(setup), std::move(actions),
                         CmpScreenKit::pickerBar());
    updatingGUI_ = false;
    edited.setTextColor(ctx_.ui.theme().clrBlueText);
    showStatsType();
    return false;
}

bool ExLogCompareController::textFieldShouldReturn(ui::TextField& edited) {
    edited.resignFirstResponder();
    return true;
}

int ExLogCompareController::numberOfComponents(ui::PickerView& /*picker*/) {
    return pickedTag_ == kTagGndrAge ? 2 : 1;
}

int ExLogCompareController::numberOfRows(ui::PickerView& /*picker*/, int component) {
    if (pickedTag_ != kTagGndrAge) return static_cast<int>(model_.statRows().size());
    return static_cast<int>(component == 0 ? model_.genderRows().size() : model_.ageRows().size());
}

std::optional<std::string> ExLogCompareController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                               int component) {
    const std::vector<std::string> rows = pickedTag_ != kTagGndrAge ? model_.statRows()
                                          : component == 0          ? model_.genderRows()
                                                                    : model_.ageRows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<size_t>(row)];
}

void ExLogCompareController::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (updatingGUI_) return;
    if (pickedTag_ == kTagStats) {
        model_.pickStat(row);
        showStatsType();
        return;
    }
    if (component == 0) {
        model_.pickGender(row);
        updatingGUI_ = true;
        picker.reloadComponent(1);
        picker.selectRow(model_.ageRow(), 1);
        updatingGUI_ = false;
    } else {
        model_.pickAge(row);
    }
    showCmpGndrAge();
}

void ExLogCompareController::pickerOK() {
    if (auto* f = field(pickedTag_)) {
        f->setTextColor(ctx_.ui.theme().clrText);
        f->resignFirstResponder();
    }
    model_.adjustValFormat();
    showUnits();
    initChart();
}
