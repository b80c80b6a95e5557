#include "Classes/calc/BMICalcController.h"

#include "Classes/entities/AppShared.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

BMICalcController::BMICalcController(const KVScreenContext& context)
    : KVCalcScreen("BMICalc", context,
                   {.calcId = BMICalcLogic::kCalcId,
                    .helpTopic = BMICalcLogic::kHelpTopic,
                    .chartMsrIdn = CalcFormLogic::kBmiIdn}),
      logic_(context) {}

BMICalcController::~BMICalcController() {
    for (auto* field : inputFields()) field->setDelegate(nullptr);
}

std::vector<ui::Outlet> BMICalcController::formOutlets() {
    return {ui::outlet("lblHeightCap", lblHeightCap),
            ui::outlet("lblWeightCap", lblWeightCap),
            ui::outlet("lblAvg", lblAvg),
            ui::outlet("txtHeightM", txtHeightM),
            ui::outlet("txtHeightCm", txtHeightCm),
            ui::outlet("txtWeight", txtWeight)};
}

std::vector<ui::TextField*> BMICalcController::inputFields() const {
    std::vector<ui::TextField*> out;
    for (auto* f : {txtHeightM.get(), txtHeightCm.get(), txtWeight.get()})
        if (f) out.push_back(f);
    return out;
}

KVCalcScreen::FieldRule BMICalcController::ruleOf(const ui::TextField& field) const {
    if (&field == txtWeight.get())
        return {.maxChars = BMICalcLogic::kWeightChars,
                .decimalPad = true,
                .markIdn = CalcFormLogic::kWeightIdn};
    if (&field == txtHeightM.get())
        return {.maxChars = BMICalcLogic::kBigChars,
                .numberPad = true,
                .markIdn = CalcFormLogic::kHeightIdn};
    return {.maxChars = BMICalcLogic::kSmallChars,
            .numberPad = true,
            .markIdn = CalcFormLogic::kHeightIdn};
}

void BMICalcController::loadForm() {
    lblHeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrHEIGHT")));
    lblWeightCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrWEIGHT")));
    const auto e = logic_.initialEntries();
    if (sgmGender) sgmGender->setSelectedSegmentIndex(e.gender);
    if (sgmUnits) sgmUnits->setSelectedSegmentIndex(e.units);
    txtHeightM->setText(e.heightBig);
    txtHeightCm->setText(e.heightSmall);
    txtWeight->setText(e.weight);
    showGender();
    showUnits();
    lblResult->setText(BMICalcLogic::emptyResultText());
    registerCaption(CalcFormLogic::kHeightIdn, lblHeightCap.get());
    registerCaption(CalcFormLogic::kWeightIdn, lblWeightCap.get());
}

void BMICalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    factory.initTxtLbl(*lblHeightCap);
    factory.initTxtLbl(*lblWeightCap);
    factory.initTxtLbl(*lblAvg);
}

void BMICalcController::showGender() {
    KVCalcScreen::showGender();
    lblAvg->setText(BMICalcLogic::averageText(sgmGender ? sgmGender->selectedSegmentIndex() : 0));
}

BMICalcLogic::Entries BMICalcController::entries() const {
    BMICalcLogic::Entries e;
    e.gender = sgmGender ? sgmGender->selectedSegmentIndex() : 0;
    e.units = sgmUnits ? sgmUnits->selectedSegmentIndex() : 1;
    e.heightBig = txtHeightM->text();
    e.heightSmall = txtHeightCm->text();
    e.weight = txtWeight->text();
    return e;
}

void BMICalcController::clearControls() {
    hideKeyboard();
    for (auto* field : inputFields()) field->setText("");
    lblResult->setText(BMICalcLogic::emptyResultText());
    showEmptyTip();
}

void BMICalcController::calcResults() {
    hideKeyboard();
    const auto result = logic_.calculate(entries());
    lblResult->setText(result.text);
    showTip("bmiShortInfo");
}
