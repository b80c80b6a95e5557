#include "Classes/entities/CellNumber.h"

#include <cmath>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

// Twelve digits before the point: beyond every plausible figure and total of a log, and still
// within a cell's width.
constexpr double kCellLargestShown = 1e12;

bool cellShown(double value) {
    return std::isfinite(value) && std::fabs(value) < kCellLargestShown;
}

std::string cellNotShown() {
    return fnd::localized("cellNotShown");
}

}  // namespace

std::string CellNumber::text(double value, int decimals) {
    return cellShown(value) ? WsUtils::doubleToLocalizedStr(value, decimals, true) : cellNotShown();
}

std::string CellNumber::not0(double value, int decimals) {
    return cellShown(value) ? WsUtils::doubleNot0ToLocalizedStr(value, decimals, true)
                            : cellNotShown();
}

std::string CellNumber::fixed(double value, int decimals) {
    return cellShown(value) ? WsUtils::fixedToLocalizedStr(value, decimals) : cellNotShown();
}
