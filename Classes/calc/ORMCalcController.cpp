/*
 * Puts the one-repetition-maximum calculator on screen, leaving the arithmetic, limits and pages
 * to ORMCalcLogic. The two field texts go to calculate as typed, and its result fills the result
 * label, the page and, if there is one, the refusal message. The repetition limit is read from the
 * preferences at each use, so captions, bounds and estimates follow the same setting.
 */
#include "Classes/calc/ORMCalcController.h"

#include "Classes/calc/CalcFormLogic.h"
#include "Classes/calc/ORMCalcLogic.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

ORMCalcController::ORMCalcController(const KVScreenContext& context)
    : KVCalcScreen("ORMCalc", context, {.calcId = ORMCalcLogic::kCalcId, .scrollsToTop = false}),
      form_(context, false) {}

std::vector<ui::Outlet> ORMCalcController::formOutlets() {
    // lblResult and webInfo are used below but belong to the base class, so they are not listed
    // here.
    return {ui::outlet("lblWeight", lblWeight), ui::outlet("lblReps", lblReps),
            ui::outlet("lblResultCap", lblResultCap), ui::outlet("txtWeight", txtWeight),
            ui::outlet("txtReps", txtReps)};
}

std::vector<ui::TextField*> ORMCalcController::inputFields() const {
    std::vector<ui::TextField*> out;
    for (auto* f : {txtWeight.get(), txtReps.get()})
        if (f) out.push_back(f);
    return out;
}

KVCalcScreen::FieldRule ORMCalcController::ruleOf(const ui::TextField& field) const {
    if (&field == txtWeight.get())
        return {.maxChars = ORMCalcLogic::kWeightChars, .decimalPad = true};
    // Whatever is not the weight field is taken as the repetitions; a field added to inputFields()
    // needs a case of its own here and in boundsOf.
    return {.maxChars = ORMCalcLogic::kRepsChars, .numberPad = true};
}

std::optional<PlausibleRange::Ends> ORMCalcController::boundsOf(const ui::TextField& field, bool,
                                                                std::optional<std::int64_t>) const {
    // The bounds come from the same NumberFields that calculate reads with, so both keep the same
    // limits. With a limit of 12 the repetitions run from 1 to 12. Units and age play no part.
    const NumberField held = &field == txtWeight.get()
                                 ? ORMCalcLogic::weightField()
                                 : ORMCalcLogic::repsField(ctx_.data.prefsRef().ormMaxReps);
    return PlausibleRange::Ends{held.min, held.max};
}

void ORMCalcController::loadForm() {
    // Starts the form blank, with the explanation page loaded.
    clearControls();
    lblWeight->setText(fnd::localized("msr1RMWgt"));
    lblReps->setText(ORMCalcLogic::repsCaption(ctx_.data.prefsRef().ormMaxReps));
    lblResultCap->setText(fnd::localized("msr1RMResultCap"));
}

void ORMCalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    factory.initTxtLbl(*lblWeight);
    factory.initTxtLbl(*lblReps);
    const auto& theme = ctx_.ui.theme();
    lblResultCap->setTextColor(theme.clrOnBgnd(theme.clrBlueText));
}

void ORMCalcController::clearControls() {
    hideKeyboard();
    txtWeight->setText("");
    txtReps->setText("");
    // The same "?" that calculate gives when there is no estimate.
    lblResult->setText("?");
    if (webInfo)
        webInfo->loadHTMLString(ORMCalcLogic::explanationPage(ctx_.data.prefsRef().ormMaxReps),
                                KVHtmlRes::localizedBaseURL());
}

void ORMCalcController::calcResults() {
    hideKeyboard();
    const auto result = ORMCalcLogic::calculate(txtWeight->text(), txtReps->text(),
                                                ctx_.data.prefsRef().ormMaxReps);
    // The label and page are replaced before a refusal is reported, so no earlier estimate stands
    // behind the message.
    lblResult->setText(result.text);
    if (webInfo) webInfo->loadHTMLString(result.page, KVHtmlRes::localizedBaseURL());
    if (!result.refusal.empty()) reportOutOfRange(-1, result.refusal);
}
