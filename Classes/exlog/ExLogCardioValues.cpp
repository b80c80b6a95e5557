/*
 * Turns the raw numbers and codes of cardio totals into figures, captions and button titles. The
 * functions keep no state and do not call one another. Wording is looked up through fnd::localized
 * on each call, so nothing here holds translated text between calls.
 */
#include "Classes/exlog/ExLogCardioValues.h"

#include <array>
#include <cmath>

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr double kMetresPerMile = 1609.343989;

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
            // A unit without a conversion gives 0, the same answer as a missing distance or time.
            return 0;
    }
    // A zero time would divide by zero below. Otherwise 5 km in 1500 s is 5 / 0.41667 h, which
    // gives 12 km/h.
    if (seconds == 0 || km == 0) return 0;
    return std::round(km / (seconds / 3600) * 100) / 100;
}

std::string ExLogCardioValues::strWholeHMWithUnit(double seconds) {
    // Seconds are cut, not rounded: 3599 becomes 3540 and reads as minutes, while 3659 becomes
    // 3600 and reads as hours.
    const double whole = std::floor(seconds / 60) * 60;
    return WsUtils::strHMOfSeconds(whole, true, false) + " " +
           fnd::localized(whole < 3600 ? "min" : "hrShrt");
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
    // The position in this table is the picker row, so unit 5 is row 2 and unit 4 is row 7.
    static constexpr std::array<int32_t, 8> kOrder = {0, 1, 5, 7, 2, 3, 6, 4};
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == unit) return static_cast<int32_t>(i);
    return -1;
}

std::string ExLogCardioValues::calBtnTitle(int32_t calType) {
    // Only a negative type, a typed value, reads as manual; a chosen MET still counts as
    // automatic.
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
