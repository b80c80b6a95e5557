#include "Classes/exlog/ExLogCardioValues.h"

#include <array>
#include <cmath>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr double kMetresPerMile = 1609.343989;
constexpr int32_t kWeightsType = 2;

double correctedMet(double met, const ExLogCardioValues::Person& p) {
    return MetItem::correctMet(met, p.gender, p.age, p.heightCm, p.weightKg);
}

}  // namespace

double ExLogCardioValues::speedKmHForDst(double dst, int32_t units, double seconds) {
    double km = 0;
    switch (units) {
        case 0:
            km = dst * kMetresPerMile / 1000;
            break;
        case 1:
            km = dst;
            break;
        case 5:
            km = dst / 1000;
            break;
        default:
            return 0;
    }
    if (seconds == 0 || km == 0) return 0;
    return std::round(km / (seconds / 3600) * 100) / 100;
}

double ExLogCardioValues::autoCaloriesForMove(WMove& move, int32_t seconds, double speedKmH,
                                              const Person& person) {
    const double met = move.metItem ? move.metItem->metForSpeed(speedKmH) : 0;
    const double perHour = person.weightKg * correctedMet(met, person);
    move.metWgt = perHour;
    return std::round(perHour * seconds / 3600);
}

double ExLogCardioValues::calcWkCalories(ELDay& day, int32_t tmWkTtl, KVModel* kv,
                                         const PersonOnDate& person) {
    double rest = tmWkTtl;
    day.cartm = 0;
    day.carcal = 0;
    bool weights = false;
    if (day.moves) {
        for (const auto& m : *day.moves) {
            if (m->num < 1) continue;
            if (m->ex && m->ex->getExType() == kWeightsType) {
                weights = true;
                continue;
            }
            day.cartm = static_cast<int32_t>(m->ttltm + day.cartm);
            rest -= m->ttltm;
            if (m->setCount() > 0) {
                const Person p = person(m->date);
                for (const auto& set : *m->sets) {
                    const double kcal =
                        autoCaloriesForMove(*m, static_cast<int32_t>(set->tm),
                                            speedKmHForDst(set->dst, m->dstunit, set->tm), p);
                    day.carcal = static_cast<int32_t>(kcal + day.carcal);
                }
            } else if (m->ttlcal > 0) {
                day.carcal = static_cast<int32_t>(m->ttlcal + day.carcal);
            }
        }
    }
    if (!weights || rest <= 0) return 0;
    if (day.metCode < 0) return -day.metCode;
    if (!day.metItem && kv) kv->routines().wkLoadMetItemForCDay(day);
    const double met = day.metItem ? day.metItem->met : 0;
    const double perHour = person(day.date).weightKg * correctedMet(met, person(day.date));
    day.metWgt = perHour;
    return std::round(rest * perHour / 3600);
}

std::string ExLogCardioValues::strRoundedHMWithUnit(double seconds) {
    const double rounded = std::round(seconds / 60) * 60;
    return WsUtils::strHMOfSeconds(rounded, true, false) + " " +
           fnd::localized(rounded < 3600 ? "min" : "hrShrt");
}

std::string ExLogCardioValues::strLblForTimeLen(int32_t code) {
    const std::string h = fnd::localized("hrShrt"), m = fnd::localized("minShrt"),
                      s = fnd::localized("secShrt");
    switch (code) {
        case 2:
            return s;
        case 4:
        case 6:
            return formatText("%@:%@", {m, s});
        case 7:
            return fnd::localized("min");
        case 9:
            return formatText("%@:%@", {h, m});
        default:
            return formatText("%@:%@:%@", {h, m, s});
    }
}

int32_t ExLogCardioValues::orderOfDistUnit(int32_t unit) {
    static constexpr std::array<int32_t, 8> kOrder = {0, 1, 5, 7, 2, 3, 6, 4};
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == unit) return static_cast<int32_t>(i);
    return -1;
}

std::string ExLogCardioValues::calBtnTitle(int32_t calType) {
    return formatText("%@: %@", {fnd::localized("exInpCal"),
                                 fnd::localized(calType < 0 ? "manual" : "automatic")});
}

std::string ExLogCardioValues::hrBtnTitle(bool hrauto) {
    return formatText("%@: %@",
                      {fnd::localized("HRs"), fnd::localized(hrauto ? "automatic" : "manual")});
}

std::string ExLogCardioValues::dstBtnTitle(bool dstauto) {
    return fnd::localized(dstauto ? "automatic" : "manual");
}
