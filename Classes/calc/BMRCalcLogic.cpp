#include "Classes/calc/BMRCalcLogic.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"

BMRCalcLogic::BMRCalcLogic(const KVScreenContext& context) : form_(context) {}

BMRCalcLogic::Entries BMRCalcLogic::initialEntries() const {
    Entries e;
    e.gender = form_.defaultGender();
    e.units = form_.defaultUnits();
    const auto body = form_.defaultBodyTexts(e.units);
    e.heightBig = body.big;
    e.heightSmall = body.small;
    e.weight = body.weight;
    e.age = std::to_string(form_.defaultAge());
    return e;
}

std::string BMRCalcLogic::emptyResultText() {
    return fnd::localized("msrBMRYour");
}

BMRCalcLogic::Result BMRCalcLogic::resultOf(const Entries& e) {
    Result r;
    r.heightCm = CalcFormulas::heightM(e.units, CalcFormLogic::plainValue(e.heightBig),
                                       CalcFormLogic::plainValue(e.heightSmall)) *
                 100;
    r.weightKg = CalcFormulas::weightKg(e.units, CalcFormLogic::decimalValue(e.weight));
    r.bmr = CalcFormulas::bmr(e.gender, r.heightCm, r.weightKg, CalcFormLogic::plainValue(e.age),
                              CalcFormLogic::decimalValue(e.fat));
    r.text = formatText(fnd::localized("msrBMRYourN"), {CalcFormLogic::fixedText(r.bmr, 0)});
    return r;
}

BMRCalcLogic::Result BMRCalcLogic::calculate(const Entries& e) {
    Result r = resultOf(e);
    CalcFormLogic::Saving s;
    s.gender = e.gender;
    s.units = e.units;
    s.heightCm = r.heightCm;
    s.weightKg = r.weightKg;
    s.resultIdn = CalcFormLogic::kBmrIdn;
    s.result = r.bmr;
    s.datedGender = true;
    // An empty or 0 age says nothing about the birthday: it stays as stored.
    const auto age = static_cast<std::int64_t>(CalcFormLogic::plainValue(e.age));
    if (age > 0) s.age = age;
    form_.save(s);
    return r;
}
