/*
 * Runs the basal-metabolic-rate form and puts a question about the birth date ahead of the
 * calculation. calculate either goes straight on to the base class or asks first, in which case
 * alertView resumes with the answer kept in storesBirthday_. calcResults collects the controls,
 * hands that answer to logic_ together with them, and then drops it. The height and weight
 * controls belong to body_; body fat and age are held here.
 */
#include "Classes/calc/BMRCalcController.h"

#include "Classes/context/KVUiServices.h"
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

std::vector<ui::Outlet> BMRCalcController::formOutlets() {
    auto outlets = body_.outlets();
    // vTopBar and lblFatUnit are optional outlets, so styleForm tests them before use; the labels
    // and fields bound with ui::outlet are used unchecked.
    for (auto& outlet : {ui::optionalOutlet("vTopBar", vTopBar), ui::outlet("lblFatCap", lblFatCap),
                         ui::optionalOutlet("lblFatUnit", lblFatUnit), ui::outlet("lblAge", lblAge),
                         ui::outlet("txtFat", txtFat), ui::outlet("txtAge", txtAge)})
        outlets.push_back(outlet);
    return outlets;
}

std::vector<ui::TextField*> BMRCalcController::inputFields() const {
    auto out = body_.fields();
    // Unbound fields are left out, so clearControls can dereference each entry.
    for (auto* f : {txtFat.get(), txtAge.get()})
        if (f) out.push_back(f);
    return out;
}

KVCalcScreen::FieldRule BMRCalcController::ruleOf(const ui::TextField& field) const {
    // Body fat and age have to be matched before body_ is asked: for a field it does not know,
    // body_ falls back to the limit of the small height part and to the height's measurement
    // number.
    if (&field == txtFat.get()) return {.maxChars = BMRCalcLogic::kFatChars, .decimalPad = true};
    if (&field == txtAge.get()) return {.maxChars = BMRCalcLogic::kAgeChars, .numberPad = true};
    const bool decimal = body_.isDecimal(field);
    return {.maxChars = body_.maxChars(field),
            .decimalPad = decimal,
            .numberPad = !decimal,
            .markIdn = body_.markIdn(field)};
}

std::optional<NumberField> BMRCalcController::heldField(const ui::TextField& field) const {
    if (&field == txtAge.get()) return ageField();
    return std::nullopt;
}

void BMRCalcController::loadForm() {
    body_.title();
    lblAge->setText(fnd::localized("Age"));
    lblFatCap->setText(fnd::localized("msrCFAT"));
    const int lang = ctx_.ui.lang();
    if (lang == kSpanish || lang == kFrench) {
        auto frame = lblFatCap->frame();
        // The caption grows to the left and its right edge stays put: x 50 and width 100 become x
        // 30 and width 120, both ending at 150.
        frame.x -= kLongCaptionShift;
        frame.width += kLongCaptionShift;
        lblFatCap->setFrame(frame);
    }
    const auto e = logic_.initialEntries();
    body_.fill(e.body, sgmGender.get(), sgmUnits.get());
    // The initial entries carry no body fat, so the field opens empty.
    txtFat->setText("");
    txtAge->setText(e.age);
    showUnits();
    showGender();
    lblResult->setText(BMRCalcLogic::emptyResultText());
    registerCaption(CalcFormLogic::kHeightIdn, body_.lblHeightCap.get());
    registerCaption(CalcFormLogic::kWeightIdn, body_.lblWeightCap.get());
    showTip("bmrShortInfo");
}

void BMRCalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    for (auto* label :
         {body_.lblHeightCap.get(), body_.lblWeightCap.get(), lblFatCap.get(), lblAge.get()})
        factory.initTxtLbl(*label);
    if (lblFatUnit) factory.initTxtLbl(*lblFatUnit);
    if (vTopBar) {
        vTopBar->setHdrtype(0);
        vTopBar->setNeedsDisplay();
    }
}

void BMRCalcController::clearControls() {
    hideKeyboard();
    for (auto* field : inputFields()) field->setText("");
    lblResult->setText(BMRCalcLogic::emptyResultText());
}

void BMRCalcController::calculate() {
    if (updatingGUI_) return;
    // An answer given for an earlier calculation must not count for this one.
    storesBirthday_ = false;
    // While a field is refused no question is asked, and the base class goes on at once.
    const auto question = refusedField() ? std::nullopt : logic_.birthdayQuestion(txtAge->text());
    if (!question) {
        KVCalcScreen::calculate();
        return;
    }
    askBirthday(*question, *this);
}

// Either answer leads to the calculation; only button 1 also lets the typed age be stored. The
// base version is called directly, because the override here would reset the answer and ask again.
void BMRCalcController::alertView(QZAlertManage&, std::int64_t clickedButtonAtIndex) {
    storesBirthday_ = clickedButtonAtIndex == 1;
    KVCalcScreen::calculate();
}

void BMRCalcController::calcResults() {
    hideKeyboard();
    const auto result = logic_.calculate({.body = body_.read(sgmGender.get(), sgmUnits.get()),
                                          .fat = txtFat->text(),
                                          .age = txtAge->text(),
                                          .storesBirthday = storesBirthday_});
    // The answer is used up by one calculation.
    storesBirthday_ = false;
    // Here -1 is a real value, the age, so a missing number is told by an empty optional. A text
    // about a missing height or weight has no badIdn and goes on to the result label.
    if (result.badIdn) {
        lblResult->setText(BMRCalcLogic::emptyResultText());
        reportOutOfRange(*result.badIdn, result.text);
        return;
    }
    lblResult->setText(result.text);
}
