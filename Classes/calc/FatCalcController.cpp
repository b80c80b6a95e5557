#include "Classes/calc/FatCalcController.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

// Inches and centimetres may hold a decimal: "11.5".
constexpr std::size_t kFeetOrMetres = 2, kInchesOrCm = 4, kLengthChars = 7;
constexpr double kCmPerIn = CalcFormulas::kMPerIn * 100;
// The form's offsets on a phone that keep a touched row above the keyboard.
constexpr double kHeightRow = 45, kMiddleRows = 90, kLowerRows = 135;
constexpr int kLengthsAndWeights = 5;

}  // namespace

FatCalcController::FatCalcController(const KVScreenContext& context, fnd::AbsTime dt, int units,
                                     int gender, bool editing)
    : KVFatScreen("FatCalc", context,
                  {.method = FatDayLogic::kTape,
                   .dt = dt,
                   .units = units,
                   .gender = gender,
                   .editing = editing},
                  kLengthsAndWeights) {}

std::vector<ui::Outlet> FatCalcController::methodOutlets() {
    return {ui::outlet("lblHeightCap", lblHeightCap),
            ui::outlet("txtHeightM", txtHeightM),
            ui::outlet("txtHeightCm", txtHeightCm),
            ui::outlet("lblNeckCap", lblNeckCap),
            ui::outlet("lblNeckUnit", lblNeckUnit),
            ui::outlet("txtNeck", txtNeck),
            ui::outlet("lblAbdCap", lblAbdCap),
            ui::outlet("lblAbdUnit", lblAbdUnit),
            ui::outlet("txtAbd", txtAbd),
            ui::outlet("lblHipsCap", lblHipsCap),
            ui::outlet("lblHipsUnit", lblHipsUnit),
            ui::outlet("txtHips", txtHips)};
}

std::vector<ui::TextField*> FatCalcController::methodFields() const {
    std::vector<ui::TextField*> fields;
    for (auto* f :
         {txtHeightM.get(), txtHeightCm.get(), txtNeck.get(), txtAbd.get(), txtHips.get()})
        if (f) fields.push_back(f);
    return fields;
}

int FatCalcController::abdomenIdn() const {
    return logic().gender() == CalcFormulas::kFemale ? FatDayLogic::kWaist : FatDayLogic::kAbdomen;
}

KVCalcScreen::FieldRule FatCalcController::methodRuleOf(const ui::TextField& field) const {
    if (&field == txtHeightM.get())
        return {.maxChars = kFeetOrMetres, .numberPad = true, .markIdn = CalcFormLogic::kHeightIdn};
    if (&field == txtHeightCm.get())
        return {.maxChars = kInchesOrCm, .decimalPad = true, .markIdn = CalcFormLogic::kHeightIdn};
    int idn = FatDayLogic::kHips;
    if (&field == txtNeck.get()) idn = FatDayLogic::kNeck;
    if (&field == txtAbd.get()) idn = abdomenIdn();
    return {.maxChars = kLengthChars, .decimalPad = true, .markIdn = idn};
}

void FatCalcController::titleMethodRows() {
    auto caption = [](ui::Label& label, const char* key) {
        label.setText(AppShared::capitalizeFirstLetter(fnd::localized(key)));
    };
    caption(*lblHeightCap, "msrHEIGHT");
    caption(*lblNeckCap, "msrNECK");
    caption(*lblAbdCap, "msrABDOMEN");
    caption(*lblHipsCap, "msrHIPS");
    registerCaption(CalcFormLogic::kHeightIdn, lblHeightCap.get());
    registerCaption(FatDayLogic::kNeck, lblNeckCap.get());
    registerCaption(FatDayLogic::kAbdomen, lblAbdCap.get());
    registerCaption(FatDayLogic::kWaist, lblAbdCap.get());
    registerCaption(FatDayLogic::kHips, lblHipsCap.get());
}

void FatCalcController::showGender() {
    KVFatScreen::showGender();
    const bool male = logic().gender() != CalcFormulas::kFemale;
    for (auto* view :
         {static_cast<ui::View*>(lblHipsCap.get()), static_cast<ui::View*>(txtHips.get()),
          static_cast<ui::View*>(lblHipsUnit.get())})
        view->setHidden(male);
    lblAbdCap->setText(
        AppShared::capitalizeFirstLetter(fnd::localized(male ? "msrABDOMEN" : "msrWAIST")));
}

void FatCalcController::showUnits() {
    KVFatScreen::showUnits();
    const std::string unit = fnd::localized(logic().units() == CalcFormulas::kMetric ? "cm" : "in");
    for (auto* label : {lblNeckUnit.get(), lblAbdUnit.get(), lblHipsUnit.get()})
        label->setText(unit);
}

void FatCalcController::showMethodData() {
    const auto& l = logic();
    const auto height = CalcFormLogic::bodyTexts(l.units(), l.value(CalcFormLogic::kHeightIdn), 0);
    KVNumberFields::showStoredHeight({height.big, height.small}, height.heightUnshown, *txtHeightM,
                                     *txtHeightCm);
    for (const auto& [field, idn] : lengthFields())
        KVNumberFields::showStored(unitText(l.value(idn), l.units(), false), *field, false);
}

void FatCalcController::reshowStoredValues(int oldUnits) {
    KVFatScreen::reshowStoredValues(oldUnits);
    const auto& l = logic();
    const double cm = l.value(CalcFormLogic::kHeightIdn);
    const auto was = CalcFormLogic::bodyTexts(oldUnits, cm, 0);
    if (txtHeightM->text() == was.big && txtHeightCm->text() == was.small) {
        const auto now = CalcFormLogic::bodyTexts(l.units(), cm, 0);
        KVNumberFields::showStoredHeight({now.big, now.small}, now.heightUnshown, *txtHeightM,
                                         *txtHeightCm);
    }
    for (const auto& [field, idn] : lengthFields())
        if (field->text() == unitText(l.value(idn), oldUnits, false).value_or(""))
            KVNumberFields::showStored(unitText(l.value(idn), l.units(), false), *field, false);
}

std::vector<std::pair<ui::TextField*, int>> FatCalcController::lengthFields() const {
    return {{txtNeck.get(), FatDayLogic::kNeck},
            {txtAbd.get(), abdomenIdn()},
            {txtHips.get(), FatDayLogic::kHips}};
}

void FatCalcController::readInputs(FatDayLogic::Entry& entry) const {
    const int units = logic().units();
    const CalcFormLogic::BodyEntries height{
        .units = units, .heightBig = txtHeightM->text(), .heightSmall = txtHeightCm->text()};
    entry.inputs[CalcFormLogic::kHeightIdn] = CalcFormLogic::heightCmOf(height);
    entry.heightParts =
        CalcFormLogic::heightPartsOutOfRange(height.heightBig, height.heightSmall, units);
    auto length = [units](const ui::TextField& field) {
        const double typed = CalcFormLogic::decimalValue(field.text());
        return units == CalcFormulas::kMetric ? typed : typed * kCmPerIn;
    };
    entry.inputs[FatDayLogic::kNeck] = length(*txtNeck);
    entry.inputs[abdomenIdn()] = length(*txtAbd);
    entry.inputs[FatDayLogic::kHips] = length(*txtHips);
}

std::string FatCalcController::pageName() const {
    return logic().gender() == CalcFormulas::kFemale ? "fatFemaleInstr" : "fatMaleInstr";
}

double FatCalcController::scrollOffsetOf(const ui::TextField& field) const {
    if (&field == txtHeightM.get() || &field == txtHeightCm.get()) return kHeightRow;
    if (&field == txtNeck.get() || &field == edtAge.get()) return kMiddleRows;
    if (&field == txtAbd.get() || &field == txtHips.get() || &field == edtWeight.get())
        return kLowerRows;
    return 0;
}

void FatCalcController::styleMethod() {
    const auto& factory = ctx_.ui.controlFactory();
    for (auto* label : {lblNeckUnit.get(), lblAbdUnit.get(), lblHipsUnit.get()})
        factory.initTxtLbl(*label);
}

void FatCalcController::clearControls() {
    logic().clearResult();
    hideKeyboard();
    for (auto* field : methodFields()) field->setText("");
    showHtml();
}
