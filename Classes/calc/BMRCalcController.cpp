#include "Classes/calc/BMRCalcController.h"

#include "Classes/entities/AppShared.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

// Spanish and French name body fat at length.
constexpr int kSpanish = 2, kFrench = 4;
constexpr double kLongCaptionShift = 20;

}  // namespace

BMRCalcController::BMRCalcController(const KVScreenContext& context)
    : KVCalcScreen("BMRCalc", context,
                   {.calcId = BMRCalcLogic::kCalcId,
                    .helpTopic = BMRCalcLogic::kHelpTopic,
                    .chartMsrIdn = CalcFormLogic::kBmrIdn}),
      logic_(context) {}

BMRCalcController::~BMRCalcController() {
    for (auto* field : inputFields()) field->setDelegate(nullptr);
}

std::vector<ui::Outlet> BMRCalcController::formOutlets() {
    return {ui::optionalOutlet("vTopBar", vTopBar),
            ui::outlet("lblHeightCap", lblHeightCap),
            ui::outlet("lblWeightCap", lblWeightCap),
            ui::outlet("lblFatCap", lblFatCap),
            ui::outlet("lblAge", lblAge),
            ui::outlet("txtHeightM", txtHeightM),
            ui::outlet("txtHeightCm", txtHeightCm),
            ui::outlet("txtWeight", txtWeight),
            ui::outlet("txtFat", txtFat),
            ui::outlet("txtAge", txtAge)};
}

std::vector<ui::TextField*> BMRCalcController::inputFields() const {
    std::vector<ui::TextField*> out;
    for (auto* f :
         {txtHeightM.get(), txtHeightCm.get(), txtWeight.get(), txtFat.get(), txtAge.get()})
        if (f) out.push_back(f);
    return out;
}

KVCalcScreen::FieldRule BMRCalcController::ruleOf(const ui::TextField& field) const {
    if (&field == txtWeight.get())
        return {.maxChars = BMRCalcLogic::kWeightChars,
                .decimalPad = true,
                .markIdn = CalcFormLogic::kWeightIdn};
    if (&field == txtFat.get()) return {.maxChars = BMRCalcLogic::kFatChars, .decimalPad = true};
    if (&field == txtAge.get()) return {.maxChars = BMRCalcLogic::kAgeChars, .numberPad = true};
    if (&field == txtHeightM.get())
        return {.maxChars = BMRCalcLogic::kBigChars,
                .numberPad = true,
                .markIdn = CalcFormLogic::kHeightIdn};
    return {.maxChars = BMRCalcLogic::kSmallChars,
            .numberPad = true,
            .markIdn = CalcFormLogic::kHeightIdn};
}

void BMRCalcController::loadForm() {
    lblHeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrHEIGHT")));
    lblWeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrWEIGHT")));
    lblAge->setText(fnd::localized("Age"));
    lblFatCap->setText(fnd::localized("msrCFAT"));
    const int lang = ctx_.ui.lang();
    if (lang == kSpanish || lang == kFrench) {
        auto frame = lblFatCap->frame();
        frame.x -= kLongCaptionShift;
        frame.width += kLongCaptionShift;
        lblFatCap->setFrame(frame);
    }
    const auto e = logic_.initialEntries();
    if (sgmGender) sgmGender->setSelectedSegmentIndex(e.gender);
    if (sgmUnits) sgmUnits->setSelectedSegmentIndex(e.units);
    txtHeightM->setText(e.heightBig);
    txtHeightCm->setText(e.heightSmall);
    txtWeight->setText(e.weight);
    txtFat->setText("");
    txtAge->setText(e.age);
    showUnits();
    showGender();
    lblResult->setText(BMRCalcLogic::emptyResultText());
    registerCaption(CalcFormLogic::kHeightIdn, lblHeightCap.get());
    registerCaption(CalcFormLogic::kWeightIdn, lblWeightCap.get());
    showTip("bmrShortInfo");
}

void BMRCalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    for (auto* label : {lblHeightCap.get(), lblWeightCap.get(), lblFatCap.get(), lblAge.get()})
        factory.initTxtLbl(*label);
    if (vTopBar) {
        vTopBar->setHdrtype(0);
        vTopBar->setNeedsDisplay();
    }
}

BMRCalcLogic::Entries BMRCalcController::entries() const {
    BMRCalcLogic::Entries e;
    e.gender = sgmGender ? sgmGender->selectedSegmentIndex() : 0;
    e.units = sgmUnits ? sgmUnits->selectedSegmentIndex() : 1;
    e.heightBig = txtHeightM->text();
    e.heightSmall = txtHeightCm->text();
    e.weight = txtWeight->text();
    e.fat = txtFat->text();
    e.age = txtAge->text();
    return e;
}

void BMRCalcController::clearControls() {
    hideKeyboard();
    for (auto* field : inputFields()) field->setText("");
    lblResult->setText(BMRCalcLogic::emptyResultText());
}

void BMRCalcController::calcResults() {
    hideKeyboard();
    lblResult->setText(logic_.calculate(entries()).text);
}
