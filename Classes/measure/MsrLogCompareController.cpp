#include "Classes/measure/MsrLogCompareController.h"

#include <utility>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

MsrLogCompareController::MsrLogCompareController(const KVScreenContext& context, int msrIdn,
                                                 int side)
    : KVScreen("LogCmp", context),
      logic_(context, msrIdn, side),
      nav_(context, logic_, *this, 2, {}),
      kit_(context, *this) {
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
    kit_.load(
        ctx_.open.history.cmpNeedDownloadMsr(), [this] { ctx_.open.history.cmpDownloadMsr(); },
        [this] { openFile(); });
}

void MsrLogCompareController::viewWillLayoutSubviews() {
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void MsrLogCompareController::schemeDidChange() {
    kit_.arrange(headerView_.get(), webView_.get());
}

void MsrLogCompareController::viewWillAppear(bool /*animated*/) {
    kit_.willAppear();
}

void MsrLogCompareController::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void MsrLogCompareController::viewWillDisappear(bool /*animated*/) {
    if (picker_) picker_->end();
    kit_.willDisappear();
    screenWillDisappear();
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
    kit_.showPage(webView_.get(), html_);
}

bool MsrLogCompareController::shouldStartLoad(ui::WebView& /*webView*/, const std::string& url,
                                              ui::NavigationType /*type*/) {
    return kit_.shouldFollow(
        url, [this] { logic_.toggleMore(); }, [this] { initChart(); });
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
    kit_.openMyData(control(kTagMyData), this);
}

void MsrLogCompareController::kvMessageDidClose(KVMessageController& dialog) {
    if (!kit_.myDataClosedWithOK(dialog)) return;
    logic_.initMyGndrAge();
    showMyGndrAge();
    kit_.later(0, [this] { openFile(); });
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
    picker_->beginPicker(field, std::move(setup), std::move(actions), CmpScreenKit::pickerBar());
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
    return static_cast<int>(logic_.choice().rows(component).size());
}

std::optional<std::string> MsrLogCompareController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                                int component) {
    const std::vector<std::string> rows = logic_.choice().rows(component);
    if (row < 0 || row >= static_cast<int>(rows.size())) return std::nullopt;
    return rows[static_cast<size_t>(row)];
}

void MsrLogCompareController::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (updatingGUI_) return;
    if (logic_.choice().pick(row, component)) {
        updatingGUI_ = true;
        picker.reloadComponent(1);
        picker.selectRow(logic_.choice().ageRow(), 1);
        updatingGUI_ = false;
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
