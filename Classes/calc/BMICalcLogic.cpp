/*
 * Computes the body-mass index and decides whether it is stored. resultOf works only from its
 * arguments and gives a result or a text saying why there is none; calculate feeds it the default
 * age and the stored values still on the form, then ends in either form_.save or
 * form_.storeNothing. The bmi stays 0 on each path without a result, and calculate tests just
 * that.
 */
#include "Classes/calc/BMICalcLogic.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/entities/CellNumber.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"

BMICalcLogic::BMICalcLogic(const KVScreenContext& context) : form_(context) {}

BMICalcLogic::Entries BMICalcLogic::initialEntries() const {
    return form_.defaultBodyEntries();
}

std::string BMICalcLogic::averageText(int gender) {
    return formatText(fnd::localized("msrBMIAvgN"),
                      {CellNumber::fixed(CalcFormulas::averageBmi(gender), 1)});
}

std::string BMICalcLogic::emptyResultText() {
    return fnd::localized("msrBMIYour");
}

BMICalcLogic::Result BMICalcLogic::resultOf(const Entries& e, std::optional<double> age,
                                            const CalcFormLogic::StoredShown& stored) {
    Result r;
    if (auto bad = CalcFormLogic::bodyRefusal(e)) {
        r.text = bad->text;
        r.badIdn = bad->idn;
        return r;
    }
    // A stored value goes ahead of the field text, since writing it out in other units and reading
    // it back could alter it. Centimetres become metres here: 180 gives 1.8.
    r.heightM = (stored.heightCm > 0 ? stored.heightCm : CalcFormLogic::heightCmOf(e)) / 100;
    r.weightKg = stored.weightKg > 0 ? stored.weightKg : CalcFormLogic::weightKgOf(e);
    if (auto missing = CalcFormLogic::missingBodyText(r.heightM > 0, r.weightKg > 0)) {
        r.text = *missing;
        return r;
    }
    const double bmi = CalcFormulas::bmi(r.heightM, r.weightKg);
    // Units switched under the numbers (6 ft read as 6 m) give no result to keep. Only typed
    // values are held to their ranges (0 is not checked), and a result that follows from a
    // stored value beyond its range is not.
    const double heightCm = stored.heightCm > 0 ? 0 : r.heightM * 100;
    const double weightKg = stored.weightKg > 0 ? 0 : r.weightKg;
    // With 180 cm and 81 kg typed, the values checked are 180, 81 and 81 / (1.8 * 1.8) = 25; the
    // first one out of range supplies the text.
    if (auto bad = CalcFormLogic::outOfRange(
            {{CalcFormLogic::kHeightIdn, heightCm},
             {CalcFormLogic::kWeightIdn, weightKg},
             {CalcFormLogic::kBmiIdn, stored.beyondRange(e.units, age) ? 0 : bmi}},
            e.units, age)) {
        r.text = bad->text;
        r.badIdn = bad->idn;
        return r;
    }
    r.bmi = bmi;
    r.text = formatText(fnd::localized("msrBMIYourN"), {CellNumber::fixed(r.bmi, 1)});
    return r;
}

BMICalcLogic::Result BMICalcLogic::calculate(const Entries& e) {
    Result r = resultOf(e, static_cast<double>(form_.defaultAge()), form_.storedShown(e));
    if (r.bmi <= 0) {
        form_.storeNothing();
        return r;
    }
    CalcFormLogic::Saving s;
    s.gender = e.gender;
    s.units = e.units;
    // Saving takes centimetres, so the metres are turned back: 1.8 gives 180.
    s.heightCm = r.heightM * 100;
    s.weightKg = r.weightKg;
    s.resultIdn = CalcFormLogic::kBmiIdn;
    s.result = r.bmi;
    form_.save(s);
    return r;
}
