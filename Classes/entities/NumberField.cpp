/*
 * Reads typed text through fnd::TypedNumber and words the refusal when it is not acceptable. read
 * also holds the number to the field's bounds, while the static valueOf and refusal judge the text
 * alone.
 */
#include "Classes/entities/NumberField.h"

#include <cmath>

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

std::string boundText(double value) {
    return WsUtils::doubleToLocalizedStr(value, std::floor(value) == value ? 0 : 2, false);
}

}  // namespace

NumberField::Reading NumberField::read(std::string_view text) const {
    const auto typed = fnd::TypedNumber::read(text, entry);
    // An empty text is neither a value nor a mistake, so it returns before the missing value below
    // would be reported as a refusal.
    if (typed.fault == fnd::NumberFault::Empty) return {};
    if (!typed.value) return {std::nullopt, fnd::TypedNumber::reason(typed.fault, entry)};
    // Both bounds are accepted: with 1 to 21, the number 21 is taken and 22 gets the range
    // message.
    if (*typed.value < min || *typed.value > max) return {std::nullopt, rangeMessage()};
    return {typed.value, std::nullopt};
}

fnd::NumberEntry NumberField::boundedEntry() const {
    // Works on a copy, so read keeps using the field's own entry and compares the bounds itself.
    fnd::NumberEntry bounded = entry;
    bounded.min = min;
    bounded.max = max;
    return bounded;
}

std::string NumberField::rangeMessage() const {
    // The unit brings its own leading space, so a count without a unit leaves no gap.
    return formatText(fnd::localized("valOutOfRange"),
                      {name, boundText(min), boundText(max), unit.empty() ? "" : " " + unit});
}

double NumberField::valueOf(std::string_view text, fnd::NumberEntry entry) {
    return fnd::TypedNumber::read(text, entry).value.value_or(0);
}

std::optional<std::string> NumberField::refusal(std::string_view name, std::string_view text,
                                                fnd::NumberEntry entry) {
    const auto typed = fnd::TypedNumber::read(text, entry);
    if (typed.value || typed.fault == fnd::NumberFault::Empty) return std::nullopt;
    const std::string reason = fnd::TypedNumber::reason(typed.fault, entry);
    return name.empty() ? reason : std::string(name) + ": " + reason;
}
