#include "Classes/entities/HeightParts.h"

#include <cmath>

#include "Classes/entities/CellNumber.h"
#include "Classes/entities/NumberField.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr double kCmPerIn = 2.54;
constexpr double kInPerFt = 12;
constexpr double kCmPerM = 100;

double partsPerBig(bool imperial) {
    return imperial ? kInPerFt : kCmPerM;
}

// Metres and feet are whole; centimetres and inches may hold a decimal.
constexpr fnd::NumberEntry kBig{.whole = true};

std::optional<std::string> typedRefusal(const std::string& big, const std::string& small,
                                        const std::string& name) {
    if (auto why = NumberField::refusal(name, big, kBig)) return why;
    return NumberField::refusal(name, small);
}

}  // namespace

double HeightParts::largestSmallPart(bool imperial) {
    return partsPerBig(imperial) - 0.1;
}

std::array<std::string, 2> HeightParts::texts(double cm, bool imperial) {
    if (!CellNumber::shown(cm) || cm <= 0) return {};
    // Tenths of the smaller unit, the step a person types: 5 ft 11.9 in shows so, never as a
    // rounded 6 ft; rounded before the split, so that 11.96 in never shows as 0 ft 12 in. What
    // the tenths leave out is kept by the screens that show them: a height saved as shown
    // keeps its stored value.
    const double tenths = std::round((imperial ? cm / kCmPerIn : cm) * 10);
    const double perBig = partsPerBig(imperial) * 10;
    const double big = std::floor(tenths / perBig);
    const double small = (tenths - big * perBig) / 10;
    return {WsUtils::doubleNot0ToLocalizedStr(big, 0, false),
            WsUtils::doubleNot0ToLocalizedStr(small, 1, false)};
}

double HeightParts::cmOf(const std::string& big, const std::string& small, bool imperial) {
    const double parts =
        NumberField::valueOf(big, kBig) * partsPerBig(imperial) + NumberField::valueOf(small);
    return imperial ? parts * kCmPerIn : parts;
}

bool HeightParts::fits(const std::string& big, const std::string& small, bool imperial) {
    if (typedRefusal(big, small, "")) return false;
    if (NumberField::valueOf(big, kBig) == 0) return true;
    return NumberField::valueOf(small) <= largestSmallPart(imperial) + 1e-9;
}

std::optional<std::string> HeightParts::refusal(const std::string& big, const std::string& small,
                                                bool imperial, const std::string& name) {
    if (auto why = typedRefusal(big, small, name)) return why;
    if (fits(big, small, imperial)) return std::nullopt;
    return formatText(
        fnd::localized("valOutOfRange"),
        {name, "0", WsUtils::doubleToLocalizedStr(largestSmallPart(imperial), 1, false),
         " " + fnd::localized(imperial ? "in" : "cm")});
}
