#include "Classes/measure/MsrLogCompareController.h"

#include <utility>

#include "Classes/measure/CmpMyDataDialog.h"
#include "Classes/shell/HistoryChartFrames.h"
#include "Classes/shell/HistoryOpeners.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr double kMsrCmpDelay = 0.1;

}  // namespace

MsrLogCompareController::MsrLogCompareController(const KVScreenContext& context, int msrIdn,
                                                 int side)
    : ui::ViewController("LogCmp"),
      ctx_(context),
      logic_(context, msrIdn, side),
      nav_(context, logic_, *this, 2, {}),
      myData_(std::make_unique<CmpMyDataDialog>(context)) {
    nav_.buildNavigationBar(nullptr);
}

MsrLogCompareController::~MsrLogCompareController() {
    if (picker_) picker_->end();
    if (auto* f = gndrAgeField()) f->setDelegate(nullptr);
    if (webView_) webView_->setDelegate(nullptr);
    logic_.closeFile();
}

std::vector<ui::Outlet> MsrLogCompareController::layoutOutlets() {
    return {ui::outlet("webView", webView_)};
}

ui::View* MsrLogCompareController::control(int tag) const {
    return headerView_ ? headerView_->viewWithTag(tag) : nullptr;
}

ui::TextField* MsrLogCompareController::gndrAgeField() const {
    return dynamic_cast<ui::TextField*>(control(kTagGndrAge));
}

ui::PopoverController* MsrLogCompareController::popover() const {
    return myData_->popover();
}

void MsrLogCompareController::setLabel(int tag, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Label*>(control(tag))) label->setText(text);
}

void MsrLogCompareController::setSelectedUnits(int units) {
    logic_.setSelectedUnits(units);
    auto* sgm = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
    if (!sgm) return;
    updatingGUI_ = true;
    sgm->setSelectedSegmentIndex(logic_.selectedUnits());
    updatingGUI_ = false;
}

void MsrLogCompareController::buildHeader() {
    updatingGUI_ = true;
    headerView_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 0});
    headerView_->setOpaque(false);
    headerView_->setBackgroundColor(gfx::Color::clear());
    ctx_.ui.initMsrCmpHdrView(*headerView_, logic_.hasSides(), logic_.showUnits());
    for (auto [tag, name] : {std::pair{kTagGndrAge, "edtGndrAge"}, std::pair{kTagUnits, "sgmUnit"},
                             std::pair{kTagSides, "sgmSides"}, std::pair{kTagMyData, "btnMyData"}})
        if (ui::View* v = control(tag)) v->setIdentifier(name);
    setLabel(kTagName, logic_.name());
    setLabel(kTagGndrAgeDescr, fnd::localized("srvStatsOthersProps"));
    if (auto* f = gndrAgeField()) f->setDelegate(this);
    if (auto* units = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
        units && logic_.showUnits()) {
        const bool weight = logic_.msrType() == 0;
        units->setTitle(fnd::localized(weight ? "lb" : "in"), 0);
        units->setTitle(fnd::localized(weight ? "kg" : "cm"), 1);
        units->setSelectedSegmentIndex(logic_.selectedUnits());
        units->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchUnitAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    if (auto* sides = dynamic_cast<ui::SegmentedControl*>(control(kTagSides))) {
        sides->setSelectedSegmentIndex(logic_.selectedSide());
        sides->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchSideAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    if (auto* myData = dynamic_cast<ui::Button*>(control(kTagMyData)))
        myData->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { goalAction(); });
    updatingGUI_ = false;
}

void MsrLogCompareController::viewDidLoad() {
    buildHeader();
    showMyGndrAge();
    view().addSubview(headerView_);
    if (webView_) {
        webView_->setOpaque(false);
        webView_->setBackgroundColor(gfx::Color::clear());
        webView_->setDelegate(this);
    }
    setControlsEnabled(false);
    load();
}

void MsrLogCompareController::load() {
    HistoryOpeners& history = ctx_.open.history;
    if (history.cmpNeedDownloadMsr()) {
        if (!net::NetworkStatus::isReachable()) {
            ctx_.ui.showConnectionError();
            return;
        }
        ctx_.ui.showActIndWithOptions(1);
        history.cmpDownloadMsr();
        return;
    }
    ctx_.ui.showActIndWithOptions(1);
    later(&MsrLogCompareController::openFile);
}

void MsrLogCompareController::later(void (MsrLogCompareController::*work)()) {
    fnd::mainLoop().performAfter(
        kMsrCmpDelay, [this, work] { (this->*work)(); }, lifetimeToken());
}

void MsrLogCompareController::viewWillLayoutSubviews() {
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    ctx_.nav.fixSizeNavItem(navigationItem());
}

void MsrLogCompareController::schemeDidChange() {
    if (headerView_) {
        headerView_->setHdrtype(ctx_.ui.theme().scheme() == 3 ? 7 : 0);
        headerView_->setNeedsDisplay();
    }
    if (headerView_ && webView_) HistoryChartFrames::place(ctx_, view(), *headerView_, *webView_);
}

// It takes the place of another screen; the swap passes by the home screen, which hides the bar.
void MsrLogCompareController::viewWillAppear(bool /*animated*/) {
    if (auto* nav = navigationController(); nav && !HistoryChartFrames::phoneLandscape(ctx_))
        nav->setNavigationBarHidden(false);
}

void MsrLogCompareController::viewDidAppear(bool /*animated*/) {
    ctx_.nav.setRestoringGUI(false);
    ctx_.nav.showFileNum();
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

void MsrLogCompareController::viewWillDisappear(bool /*animated*/) {
    if (picker_) picker_->end();
    ctx_.nav.hideFileNum();
}

unsigned MsrLogCompareController::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientations();
}

// ---------------------------------------------------------------- the page

void MsrLogCompareController::openFile() {
    if (logic_.openFile()) {
        setControlsEnabled(true);
        showCmpGndrAge();
    }
    initChart();
}

void MsrLogCompareController::initChart() {
    const CmpChoice& choice = logic_.choice();
    html_ = ctx_.open.history.cmpHtmlForVals(logic_.valueSet(), logic_.name(), logic_.msrType(),
                                             logic_.selectedUnits(), choice.cmpGender(),
                                             choice.cmpAge(), logic_.ownValues(), logic_.defAgr());
    if (webView_)
        webView_->loadHTMLString(
            html_, "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
    ctx_.ui.hideActIndMsg();
}

bool MsrLogCompareController::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                              ui::NavigationType /*type*/) {
    if (url.substr(0, url.find(':')) != "cmpmore") return true;
    logic_.toggleMore();
    ctx_.ui.showActIndWithOptions(0);
    later(&MsrLogCompareController::initChart);
    return false;
}

// ---------------------------------------------------------------- header

void MsrLogCompareController::showCmpGndrAge() {
    if (auto* f = gndrAgeField()) f->setText(logic_.choice().cmpGndrAgeText());
}

void MsrLogCompareController::showMyGndrAge() {
    setLabel(kTagMyDataCaption, fnd::localized("srvMyData"));
    setLabel(kTagMyGender, logic_.choice().myGenderText());
    setLabel(kTagMyAge, logic_.choice().myAgeText());
}

void MsrLogCompareController::setControlsEnabled(bool enabled) {
    controlsEnabled_ = enabled;
    for (int tag : {kTagGndrAge, kTagUnits, kTagMyData})
        if (auto* c = dynamic_cast<ui::Control*>(control(tag)))
            c->setEnabled(enabled && (tag != kTagUnits || logic_.showUnits()));
}

void MsrLogCompareController::switchUnitAction(int segment) {
    if (updatingGUI_) return;
    logic_.setSelectedUnits(segment);
    initChart();
}

void MsrLogCompareController::switchSideAction(int segment) {
    if (updatingGUI_) return;
    if (picker_ && picker_->isActive()) pickerOK();
    logic_.switchSide(segment);
    initChart();
}

void MsrLogCompareController::goalAction() {
    myData_->open(*this, control(kTagMyData), this);
}

void MsrLogCompareController::kvMessageDidClose(KVMessageController& dialog) {
    if (!myData_->closedWithOK(dialog)) return;
    logic_.initMyGndrAge();
    showMyGndrAge();
    ctx_.ui.showActIndWithOptions(0);
    later(&MsrLogCompareController::openFile);
}

// ---------------------------------------------------------------- picker

bool MsrLogCompareController::textFieldShouldBeginEditing(ui::TextField& edited) {
    if (edited.tag() != kTagGndrAge) return true;
    if (!controlsEnabled_) return false;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = {logic_.choice().genderRow(), logic_.choice().ageRow()};
    KVPickerSession::Actions actions;
    actions.ok = [this] { pickerOK(); };
    std::shared_ptr<ui::TextField> field;
    for (const auto& sub : headerView_->subviews())
        if (sub.get() == &edited) field = std::static_pointer_cast<ui::TextField>(sub);
    updatingGUI_ = true;
    picker_->beginPicker(field, std::move(setup), std::move(actions), CmpMyDataDialog::pickerBar());
    updatingGUI_ = false;
    edited.setTextColor(ctx_.ui.theme().clrBlueText);
    return false;
}

bool MsrLogCompareController::textFieldShouldReturn(ui::TextField& edited) {
    edited.resignFirstResponder();
    return true;
}

int MsrLogCompareController::numberOfComponents(ui::PickerView& /*picker*/) {
    return logic_.choice().ageRows().empty() ? 1 : 2;
}

int MsrLogCompareController::numberOfRows(ui::PickerView& /*picker*/, int component) {
    const CmpChoice& choice = logic_.choice();
    return static_cast<int>(component == 0 ? choice.genderRows().size() : choice.ageRows().size());
}

std::optional<std::string> MsrLogCompareController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                                int component) {
    const CmpChoice& choice = logic_.choice();
    const std::vector<std::string> rows = component == 0 ? choice.genderRows() : choice.ageRows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<size_t>(row)];
}

void MsrLogCompareController::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (updatingGUI_) return;
    CmpChoice& choice = logic_.choice();
    if (component == 0) {
        choice.pickGender(row);
        updatingGUI_ = true;
        picker.reloadComponent(1);
        picker.selectRow(choice.ageRow(), 1);
        updatingGUI_ = false;
    } else {
        choice.pickAge(row);
    }
    showCmpGndrAge();
}

void MsrLogCompareController::pickerOK() {
    if (auto* f = gndrAgeField()) {
        f->setTextColor(ctx_.ui.theme().clrText);
        f->resignFirstResponder();
    }
    initChart();
}
