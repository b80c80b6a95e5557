/*
 * Picks a session's total and cardio part by data type and turns values into row texts and legend
 * names, without any state of its own.
 */
#include "Classes/history/WkTimeValues.h"

#include "Classes/entities/CellNumber.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/ExHistoryHeaderLogic.h"
#include "Platform/foundation/Bundle.h"

double WkTimeValues::ttlVal(const ELDay& day, int dataType, int wgtunit) {
    switch (dataType) {
        case 0:
            return day.ttltm;
        case 1:
            return day.ttlcal;
        default:
            // The stored weight is in kilograms and a pound is 0.45359237 kg, so 100 kg gives
            // about 220.46 lb.
            return wgtunit == 0 ? day.ttlwgt / 0.45359237 : day.ttlwgt;
    }
}

double WkTimeValues::carVal(const ELDay& day, int dataType) {
    if (dataType == 0) return day.cartm;
    return dataType == 1 ? day.carcal : 0;
}

std::string WkTimeValues::text(double value, int dataType) {
    if (dataType != 0) return CellNumber::fixed(value, 0);
    // Zero and negative times both read "0" instead of going to the clock format.
    return value > 0 ? WsUtils::strClockOfSeconds(value) : "0";
}

std::vector<std::string> WkTimeValues::legendNames(int dataType, int wgtunit) {
    if (dataType == 2) return {fnd::localized(wgtunit == 1 ? "kg" : "lb")};
    return {fnd::localized("chartLegendTtl"), fnd::localized("chartLegendCar"),
            fnd::localized("chartLegendRest")};
}
