/*
 * Connects the views of one calculator form to TDEECalcLogic, which holds the BMR and computes the
 * result. Typing only stores the number through editDidChange; the result label is written by
 * doShowResult, which loadForm calls directly and switchAction requests through showResultDelayed.
 * updatingGUI_ is set while enableControls writes the views, so that switchAction can ignore
 * events raised meanwhile.
 */
#include "Classes/calc/TDEECalcController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

TDEECalcController::TDEECalcController(const KVScreenContext& context)
    : KVCalcScreen("TDEECalc", context,
                   {.calcId = TDEECalcLogic::kCalcId, .live = true, .scrollsToTop = false}),
      logic_(context) {}

std::vector<ui::Outlet> TDEECalcController::formOutlets() {
    return {ui::outlet("lblBMRHdr", lblBMRHdr),     ui::outlet("lblActHdr", lblActHdr),
            ui::outlet("lblActDescr", lblActDescr), ui::outlet("lblResultCap", lblResultCap),
            ui::outlet("edtBMR", edtBMR),           ui::outlet("sgmAct", sgmAct)};
}

std::vector<ui::TextField*> TDEECalcController::inputFields() const {
    // Without the outlet the list stays empty, so callers get no null pointer.
    if (!edtBMR) return {};
    return {edtBMR.get()};
}

KVCalcScreen::FieldRule TDEECalcController::ruleOf(const ui::TextField&) const {
    return {.maxChars = TDEECalcLogic::kBmrChars, .decimalPad = true};
}

std::optional<PlausibleRange::Ends> TDEECalcController::boundsOf(
    const ui::TextField&, bool, std::optional<std::int64_t>) const {
    // The unit system and age passed in are ignored: a BMR has one set of bounds here.
    return measurementBounds(CalcFormLogic::kBmrIdn, false, std::nullopt);
}

void TDEECalcController::loadForm() {
    showTip("tdee", true);
    lblBMRHdr->setText(formatText("%@ (%@)", {fnd::localized("clc2n1"), fnd::localized("clc2n0")}));
    lblActHdr->setText(fnd::localized("msrTdeeActLvl"));
    lblResultCap->setText(fnd::localized("clc3n1"));
    // The level is selected before enableControls and doShowResult run, because both read the
    // selected segment.
    sgmAct->setSelectedSegmentIndex(logic_.storedLevel());
    sgmAct->addTarget(this, ui::ValueChanged, [this](ui::Control&) { switchAction(); });
    enableControls();
    doShowResult();
}

void TDEECalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    const auto& theme = ctx_.ui.theme();
    factory.initTxtLbl(*lblBMRHdr);
    factory.initTxtLbl(*lblActHdr);
    factory.initHdrLbl(*lblActDescr);
    lblResultCap->setTextColor(theme.clrOnBgnd(theme.clrBlueText));
    sgmAct->setTintColor(theme.clrSegmentTint);
}

void TDEECalcController::viewWillDisappear(bool animated) {
    KVCalcScreen::viewWillDisappear(animated);
    // Rewrites the field from the number logic_ holds, so it does not keep the text as typed.
    enableControls();
}

void TDEECalcController::enableControls() {
    // The former value is put back instead of false, so a call nested in another update leaves the
    // flag set for the outer one.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    KVNumberFields::showNot0Double(logic_.bmr(), 4, *edtBMR, true);
    lblActDescr->setText(TDEECalcLogic::levelDescription(sgmAct->selectedSegmentIndex()));
    updatingGUI_ = was;
}

void TDEECalcController::doShowResult() {
    lblResult->setText(logic_.resultText(sgmAct->selectedSegmentIndex()));
    const std::string range = logic_.outOfRangeText();
    // The caption is styled afresh before the check, since red from an earlier call would
    // otherwise stay after the BMR was corrected.
    ctx_.ui.controlFactory().initTxtLbl(*lblBMRHdr);
    if (range.empty()) return;
    lblBMRHdr->setTextColor(ctx_.ui.theme().clrRedText);
    reportOutOfRange(-1, range);
}

void TDEECalcController::editDidChange(ui::TextField& field) {
    logic_.setBmrText(field.text());
}

void TDEECalcController::switchAction() {
    if (updatingGUI_) return;
    enableControls();
    showResultDelayed();
}
