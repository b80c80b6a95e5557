#include "Classes/calc/BMRCalcLogic.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"

namespace {

// The body fat typed is held to the range of a body-fat value.
constexpr int kBmrFatIdn = 100;

}  // namespace

BMRCalcLogic::BMRCalcLogic(const KVScreenContext& context) : form_(context) {}

BMRCalcLogic::Entries BMRCalcLogic::initialEntries() const {
    return {.body = form_.defaultBodyEntries(), .age = std::to_string(form_.defaultAge())};
}

std::string BMRCalcLogic::emptyResultText() {
    return fnd::localized("msrBMRYour");
}

BMRCalcLogic::Result BMRCalcLogic::resultOf(const Entries& e,
                                            const CalcFormLogic::StoredShown& stored) {
    Result r;
    auto bad = CalcFormLogic::bodyRefusal(e.body);
    if (!bad)
        bad = CalcFormLogic::typedRefusal({{kBmrFatIdn, fnd::localized("msrCFAT"), e.fat},
                                           {-1, fnd::localized("Age"), e.age, true}});
    if (bad) {
        r.text = bad->text;
        r.badIdn = bad->idn;
        return r;
    }
    r.heightCm = stored.heightCm > 0 ? stored.heightCm : CalcFormLogic::heightCmOf(e.body);
    r.weightKg = stored.weightKg > 0 ? stored.weightKg : CalcFormLogic::weightKgOf(e.body);
    const double fat = CalcFormLogic::decimalValue(e.fat);
    // The lean-mass equation (with a body fat) needs no height.
    if (auto missing = CalcFormLogic::missingBodyText(fat > 0 || r.heightCm > 0, r.weightKg > 0)) {
        r.text = *missing;
        return r;
    }
    const double age = CalcFormLogic::plainValue(e.age);
    // The equations count the years: an age is needed, 0 is none.
    bad = CalcFormLogic::requiredAgeOutOfRange(age);
    // Only typed values are held to their ranges (0 is not checked), and a result that follows
    // from a stored value beyond its range is not.
    if (!bad)
        bad = CalcFormLogic::outOfRange(
            {{CalcFormLogic::kHeightIdn, stored.heightCm > 0 ? 0 : r.heightCm},
             {CalcFormLogic::kWeightIdn, stored.weightKg > 0 ? 0 : r.weightKg},
             {kBmrFatIdn, fat}},
            e.body.units, age);
    const double bmr = CalcFormulas::bmr(e.body.gender, r.heightCm, r.weightKg, age, fat);
    if (!bad && !stored.beyondRange(e.body.units, age))
        bad = CalcFormLogic::outOfRange({{CalcFormLogic::kBmrIdn, bmr}}, e.body.units, age);
    if (bad) {
        r.text = bad->text;
        r.badIdn = bad->idn;
        return r;
    }
    r.bmr = bmr;
    r.text = formatText(fnd::localized("msrBMRYourN"), {CellNumber::fixed(r.bmr, 0)});
    return r;
}

BMRCalcLogic::Result BMRCalcLogic::calculate(const Entries& e) {
    Result r = resultOf(e, form_.storedShown(e.body));
    if (r.bmr <= 0) {
        form_.storeNothing();
        return r;
    }
    CalcFormLogic::Saving s;
    s.gender = e.body.gender;
    s.units = e.body.units;
    s.heightCm = r.heightCm;
    s.weightKg = r.weightKg;
    s.resultIdn = CalcFormLogic::kBmrIdn;
    s.result = r.bmr;
    s.datedGender = true;
    // An empty or 0 age says nothing about the birthday: it stays as stored, as it does unless
    // the person agreed to store the typed one.
    const auto age = static_cast<std::int64_t>(CalcFormLogic::plainValue(e.age));
    if (age > 0 && (e.storesBirthday || !form_.rangesAgeChangesFor(age))) s.age = age;
    form_.save(s);
    return r;
}

std::optional<std::string> BMRCalcLogic::birthdayQuestion(const std::string& ageText) const {
    if (!form_.shouldLog() || CalcFormLogic::typedRefusal({{-1, "", ageText, true}})) return {};
    return form_.birthdayQuestion(static_cast<std::int64_t>(CalcFormLogic::plainValue(ageText)));
}
