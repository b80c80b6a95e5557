/*
 * Puts a hand-typed body-fat percentage through the form it inherits from KVFatScreen. The one
 * field it adds is filled from the day's record 100, read back into the entry under the same id,
 * and rewritten after a calculation with the percentage the logic kept. Switching the gender or
 * clearing the form drops the result before the page is redrawn, so the page does not go on
 * showing figures for the earlier state.
 */
#include "Classes/calc/FatEntryController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

constexpr std::size_t kFatChars = 5;
constexpr double kEntryMiddleRows = 90, kEntryLowerRows = 135;
constexpr int kWeightsOnly = 0;

}  // namespace

FatEntryController::FatEntryController(const KVScreenContext& context, fnd::AbsTime dt, int units,
                                       int gender, bool editing)
    : KVFatScreen("FatEntry", context,
                  {.method = FatDayLogic::kManual,
                   .dt = dt,
                   .units = units,
                   .gender = gender,
                   .editing = editing},
                  kWeightsOnly) {}

std::vector<ui::Outlet> FatEntryController::methodOutlets() {
    return {ui::outlet("lblFatCap", lblFatCap), ui::outlet("lblFatUnit", lblFatUnit),
            ui::outlet("edtFat", edtFat)};
}

// Empty until the layout has bound edtFat, so a caller that walks the fields earlier meets no null
// pointer.
std::vector<ui::TextField*> FatEntryController::methodFields() const {
    if (!edtFat) return {};
    return {edtFat.get()};
}

// The mark id is the one titleMethodRows registers the caption under; the two must stay equal for
// the field and its caption to belong together.
KVCalcScreen::FieldRule FatEntryController::methodRuleOf(const ui::TextField&) const {
    return {.maxChars = kFatChars, .decimalPad = true, .markIdn = FatDayLogic::kManual};
}

void FatEntryController::titleMethodRows() {
    lblFatCap->setText(AppShared::capitalizeFirstLetter(fnd::localized("msrFatResultHdr")));
    lblFatUnit->setText("%");
    registerCaption(FatDayLogic::kManual, lblFatCap.get());
}

void FatEntryController::showMethodData() {
    KVNumberFields::showStored(CellNumber::typed(logic().value(FatDayLogic::kManual), 3), *edtFat,
                               false);
}

void FatEntryController::readInputs(FatDayLogic::Entry& entry) const {
    entry.inputs[FatDayLogic::kManual] = CalcFormLogic::decimalValue(edtFat->text());
}

void FatEntryController::calcResults() {
    // The base calculates first, because the write-back needs this run's fatPcnt and problem. An
    // empty field stays empty, and with a problem the typed text stays as it was.
    KVFatScreen::calcResults();
    // What was kept: a typed value outside 0 to 100 is held at the nearer end.
    if (!edtFat->text().empty() && !logic().problem())
        edtFat->setText(WsUtils::doubleToLocalizedStr(logic().fatPcnt(), 3, false));
}

double FatEntryController::scrollOffsetOf(const ui::TextField& field) const {
    if (&field == edtFat.get() || &field == edtAge.get()) return kEntryMiddleRows;
    if (&field == edtWeight.get()) return kEntryLowerRows;
    return 0;
}

void FatEntryController::styleMethod() {
    ctx_.ui.controlFactory().initTxtLbl(*lblFatUnit);
}

void FatEntryController::genderSwitched() {
    // The typed percentage stays; only the norms depend on the gender.
    logic().setGender(sgmGender->selectedSegmentIndex());
    logic().clearResult();
    showHtml();
}

void FatEntryController::clearControls() {
    logic().clearResult();
    hideKeyboard();
    for (auto* field : inputFields()) field->setText("");
    showHtml();
}
