#include "Classes/data/MsrProfile.h"

#include <optional>

#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/Msr.h"

std::shared_ptr<Msr> MsrProfile::defMsr(MeasurementStore& measurements, int idn, int lang) {
    if (auto stored = measurements.msrLoad(idn, kProfileDate); stored && stored->val != 0)
        return stored;
    auto msr = Msr::msrWithIdn(idn);
    msr->date = kProfileDate;
    msr->val = 0;
    msr->units = lang == 0 ? 0 : 1;
    return msr;
}

int MsrProfile::defMetricOrImperial(MeasurementStore& measurements, int lang) {
    constexpr int kWeight = 0;
    constexpr int kHeight = 15;
    auto units = [&](int idn) -> std::optional<int> {
        const auto msr = defMsr(measurements, idn, lang);
        if (msr->val == 0) return std::nullopt;
        return msr->units;
    };
    if (auto u = units(kWeight)) return *u;
    if (auto u = units(kHeight)) return *u;
    for (int idn = 1; idn <= 17; ++idn) {
        if (idn == kHeight) continue;
        if (auto u = units(idn)) return *u;
    }
    return lang == 0 ? 0 : 1;
}

int MsrProfile::defUnits(MeasurementStore* measurements, int lang) {
    if (measurements == nullptr) return lang == 0 ? 0 : 1;
    return defMetricOrImperial(*measurements, lang);
}

double MsrProfile::cachedBdyWgtForDt(const std::vector<DatedVals>& bdyWgts, double date) {
    double kg = 0;
    for (const auto& v : bdyWgts) {
        // A weight recorded as 0 says nothing; the next weighing stands in for it.
        if (v.date > date) return kg != 0 ? kg : v.getVals()[1];
        kg = v.getVals()[1];
    }
    return kg;
}
