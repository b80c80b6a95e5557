/*
 * Decides how a measurement is shown from its id and unit system: decimals, unit key and converted
 * value.
 */
#include "Classes/measure/MsrDisplay.h"

#include "Classes/entities/Msr.h"

namespace {

constexpr int kMassKind = 0;
constexpr int kLengthKind = 1;
constexpr int kHeightIdn = 15;
constexpr int kBodyFatIdn = 18;

}  // namespace

// The tests run from single ids to ranges, so their order matters: 18 must meet its own test (1
// decimal) before the range up to 27 would give it 2.
int MsrDisplay::decimals(int idn) {
    if (idn == 0) return 1;
    if (idn == kHeightIdn || idn == 20) return 0;
    if (idn == kBodyFatIdn || idn == 19) return 1;
    if (idn <= 27) return 2;
    if (idn <= 207) return 1;
    return 2;
}

std::string MsrDisplay::unitKey(int idn, int msrSys) {
    // Percent and millimetres depend on the id alone, whatever the unit system, so they are
    // decided before the kind is looked up.
    if (idn == kBodyFatIdn || (idn >= 100 && idn <= 105)) return "%";
    if (idn >= 200 && idn <= 207) return "mm";
    const int kind = Msr::typeOfMsr(idn);
    if (kind == kLengthKind) return msrSys == 0 ? "in" : "cm";
    if (kind == kMassKind) return msrSys == 0 ? "lb" : "kg";
    return {};
}

double MsrDisplay::displayValue(double metric, int idn, int msrSys) {
    return Msr::metricVal(metric, Msr::typeOfMsr(idn), msrSys);
}
