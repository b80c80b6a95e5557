/*
 * Cuts the starting value, limits the length while typing and turns the final text into a number
 * or a refusal.
 */
#include "Classes/exlog/WkCaloriesLogic.h"

#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TextRange.h"

// 250.9 becomes 250 and -1.5 becomes -1.
int32_t WkCaloriesLogic::initialValue(double value) {
    return static_cast<int32_t>(std::trunc(value));
}

bool WkCaloriesLogic::acceptsEdit(const std::string& newText, bool deletion) {
    // Deletions pass unchecked, so a text that is already too long can still be shortened.
    return deletion || ui::utf16Length(newText) <= kMaxChars;
}

NumberField::Reading WkCaloriesLogic::read(const std::string& text) {
    constexpr fnd::NumberEntry kWhole{.whole = true};
    if (auto why = NumberField::refusal(fnd::localized("exCalWkNonCarMan"), text, kWhole))
        return {std::nullopt, why};
    return {NumberField::valueOf(text, kWhole), std::nullopt};
}
