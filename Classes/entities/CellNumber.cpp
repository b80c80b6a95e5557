#include "Classes/entities/CellNumber.h"

#include <cmath>

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

// Twelve digits before the point: beyond every plausible figure and total of a log, and still
// within a cell's width.
constexpr double kCellLargestShown = 1e12;

}  // namespace

bool CellNumber::shown(double value) {
    return std::isfinite(value) && std::fabs(value) < kCellLargestShown;
}

std::string CellNumber::notShown() {
    return fnd::localized("cellNotShown");
}

std::optional<std::string> CellNumber::typed(double value, int decimals) {
    if (!shown(value)) return std::nullopt;
    return WsUtils::doubleNot0ToLocalizedStr(value, decimals, false);
}

std::string CellNumber::text(double value, int decimals) {
    return shown(value) ? WsUtils::doubleToLocalizedStr(value, decimals, true) : notShown();
}

std::string CellNumber::not0(double value, int decimals) {
    return shown(value) ? WsUtils::doubleNot0ToLocalizedStr(value, decimals, true) : notShown();
}

std::string CellNumber::fixed(double value, int decimals) {
    return shown(value) ? WsUtils::fixedToLocalizedStr(value, decimals) : notShown();
}
