/*
 * Keeps the BMR as a plain number and derives the result text from it and a level at each request.
 * The number starts from the latest stored value or the profile and is replaced by each typed
 * text.
 */
#include "Classes/calc/TDEECalcLogic.h"

#include "Classes/calc/CalcFormulas.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/KVModel.h"
#include "Platform/foundation/Bundle.h"

TDEECalcLogic::TDEECalcLogic(const KVScreenContext& context) : form_(context) {
    const double stored = form_.latestOrProfile(CalcFormLogic::kBmrIdn);
    // A stored value of 0 or less leaves bmr_ at 0, which stands for none.
    if (stored > 0) bmr_ = stored;
}

void TDEECalcLogic::setBmrText(const std::string& text) {
    bmr_ = CalcFormLogic::decimalValue(text);
}

int TDEECalcLogic::storedLevel() const {
    KVModel* kv = form_.context().data.kv();
    const int level = kv ? kv->dbPropInt(kLevelProp) : 0;
    return level >= 0 && level < CalcFormulas::kActivityLevels ? level : 0;
}

std::string TDEECalcLogic::levelDescription(int level) {
    return fnd::localized("TDEEAct" + std::to_string(level));
}

std::string TDEECalcLogic::resultText(int level) {
    // The level is written before the range check, so the choice is remembered even when the
    // result is "?".
    if (form_.shouldLog())
        if (KVModel* kv = form_.context().data.kv()) kv->dbProp(kLevelProp, std::to_string(level));
    if (!outOfRangeText().empty()) return "?";
    const auto kcal = CalcFormulas::energyExpenditure(bmr_, level);
    return kcal ? std::to_string(*kcal) : "?";
}

std::string TDEECalcLogic::outOfRangeText() const {
    const auto bad = CalcFormLogic::outOfRange({{CalcFormLogic::kBmrIdn, bmr_}},
                                               CalcFormulas::kMetric, std::nullopt);
    return bad ? bad->text : "";
}
