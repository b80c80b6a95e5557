/*
 * Puts the body-mass-index rules on screen: body_ holds the height and weight controls, logic_
 * does the arithmetic and the storing, and the methods here carry texts between the two. A
 * calculation reads the controls into entries, passes them to logic_ and shows either its text or
 * the empty caption with a range report. The outlets have to be bound before loadForm and
 * styleForm run, because both dereference the labels unchecked.
 */
#include "Classes/calc/BMICalcController.h"

#include "Classes/context/KVUiServices.h"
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

std::vector<ui::Outlet> BMICalcController::formOutlets() {
    auto outlets = body_.outlets();
    outlets.push_back(ui::outlet("lblAvg", lblAvg));
    return outlets;
}

std::vector<ui::TextField*> BMICalcController::inputFields() const {
    return body_.fields();
}

KVCalcScreen::FieldRule BMICalcController::ruleOf(const ui::TextField& field) const {
    const bool decimal = body_.isDecimal(field);
    return {.maxChars = body_.maxChars(field),
            .decimalPad = decimal,
            .numberPad = !decimal,
            .markIdn = body_.markIdn(field)};
}

void BMICalcController::loadForm() {
    body_.title();
    // The segments are set before showGender runs, because the average is looked up from the
    // selected gender index.
    body_.fill(logic_.initialEntries(), sgmGender.get(), sgmUnits.get());
    showGender();
    showUnits();
    lblResult->setText(BMICalcLogic::emptyResultText());
    registerCaption(CalcFormLogic::kHeightIdn, body_.lblHeightCap.get());
    registerCaption(CalcFormLogic::kWeightIdn, body_.lblWeightCap.get());
}

void BMICalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    factory.initTxtLbl(*body_.lblHeightCap);
    factory.initTxtLbl(*body_.lblWeightCap);
    factory.initTxtLbl(*lblAvg);
}

void BMICalcController::showGender() {
    KVCalcScreen::showGender();
    // Without a gender segment the average of index 0 is shown.
    lblAvg->setText(BMICalcLogic::averageText(sgmGender ? sgmGender->selectedSegmentIndex() : 0));
}

void BMICalcController::clearControls() {
    hideKeyboard();
    body_.clear();
    lblResult->setText(BMICalcLogic::emptyResultText());
    showEmptyTip();
}

void BMICalcController::calcResults() {
    hideKeyboard();
    const auto result = logic_.calculate(body_.read(sgmGender.get(), sgmUnits.get()));
    showTip("bmiShortInfo");
    // A missing height or weight leaves badIdn at -1, so the text naming it goes into the result
    // label just as a result does.
    if (result.badIdn >= 0) {
        lblResult->setText(BMICalcLogic::emptyResultText());
        reportOutOfRange(result.badIdn, result.text);
        return;
    }
    lblResult->setText(result.text);
}
