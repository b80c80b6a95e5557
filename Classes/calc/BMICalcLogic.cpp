#include "Classes/calc/BMICalcLogic.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"

BMICalcLogic::BMICalcLogic(const KVScreenContext& context) : form_(context) {}

BMICalcLogic::Entries BMICalcLogic::initialEntries() const {
    return form_.defaultBodyEntries();
}

std::string BMICalcLogic::averageText(int gender) {
    return formatText(fnd::localized("msrBMIAvgN"),
                      {CalcFormLogic::fixedText(CalcFormulas::averageBmi(gender), 1)});
}

std::string BMICalcLogic::emptyResultText() {
    return fnd::localized("msrBMIYour");
}

BMICalcLogic::Result BMICalcLogic::resultOf(const Entries& e, std::optional<double> age) {
    Result r;
    if (auto bad = CalcFormLogic::heightPartsOutOfRange(e.heightBig, e.heightSmall, e.units)) {
        r.text = bad->text;
        r.badIdn = bad->idn;
        return r;
    }
    r.heightM = CalcFormLogic::heightCmOf(e) / 100;
    r.weightKg = CalcFormLogic::weightKgOf(e);
    if (auto missing = CalcFormLogic::missingBodyText(r.heightM > 0, r.weightKg > 0)) {
        r.text = *missing;
        return r;
    }
    const double bmi = CalcFormulas::bmi(r.heightM, r.weightKg);
    // Units switched under the numbers (6 ft read as 6 m) give no result to keep.
    if (auto bad = CalcFormLogic::outOfRange({{CalcFormLogic::kHeightIdn, r.heightM * 100},
                                              {CalcFormLogic::kWeightIdn, r.weightKg},
                                              {CalcFormLogic::kBmiIdn, bmi}},
                                             e.units, age)) {
        r.text = bad->text;
        r.badIdn = bad->idn;
        return r;
    }
    r.bmi = bmi;
    r.text = formatText(fnd::localized("msrBMIYourN"), {CalcFormLogic::fixedText(r.bmi, 1)});
    return r;
}

BMICalcLogic::Result BMICalcLogic::calculate(const Entries& e) {
    Result r = resultOf(e, static_cast<double>(form_.defaultAge()));
    if (r.bmi <= 0) {
        form_.storeNothing();
        return r;
    }
    CalcFormLogic::Saving s;
    s.gender = e.gender;
    s.units = e.units;
    s.heightCm = r.heightM * 100;
    s.weightKg = r.weightKg;
    s.resultIdn = CalcFormLogic::kBmiIdn;
    s.result = r.bmi;
    form_.save(s);
    return r;
}
