/*
 * Keeps the limits of loggable values in one table by kind and a narrower one by measurement id
 * for adults, and derives checks and messages from them. A measurement id is first mapped to a
 * kind, which brings its limits and its unit. Limits and checked values stay in the stored units;
 * only shownEnds and message convert, and only for display.
 */
#include "Classes/entities/PlausibleRange.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"

namespace {

constexpr double kPlausibleKgPerLb = 0.45359237;
constexpr double kPlausibleCmPerIn = 2.54;
constexpr std::int64_t kPlausibleInPerFt = 12;

struct PlausibleKindRow {
    PlausibleRange::Kind kind;
    double min, max;
    // The unit's localisation key; empty for none.
    const char* unit;
};

// The unit key also decides the conversion: shownEnds and message compare it with "kg" and "cm",
// so rows with another key, such as the skinfolds in "mm", keep their numbers for imperial users
// too. Changing a key therefore changes more than the label.
constexpr PlausibleKindRow kPlausibleKinds[] = {
    {PlausibleRange::Kind::BodyWeight, 2, 650, "kg"},
    {PlausibleRange::Kind::BodyMassPart, 0.5, 650, "kg"},
    {PlausibleRange::Kind::Height, 30, 272, "cm"},
    {PlausibleRange::Kind::Girth, 5, 300, "cm"},
    {PlausibleRange::Kind::Skinfold, 1, 150, "mm"},
    {PlausibleRange::Kind::BodyFat, 1, 75, "%"},
    {PlausibleRange::Kind::Bmi, 5, 250, ""},
    {PlausibleRange::Kind::Bmr, 50, 15000, "Cal"},
    {PlausibleRange::Kind::CaloriesPerHour, 0, 3000, "Cal"},
    {PlausibleRange::Kind::HeartRate, 20, 250, "bpm"},
    {PlausibleRange::Kind::SetWeight, 0, 1500, "kg"},
    {PlausibleRange::Kind::Reps, 0, 9999, ""},
    {PlausibleRange::Kind::Distance, 0, 10000, "lng1s"},
    {PlausibleRange::Kind::Duration, 0, 7 * 86400, "sec"},
    {PlausibleRange::Kind::Age, 1, 140, ""},
};

const PlausibleKindRow& plausibleRowOf(PlausibleRange::Kind kind) {
    for (const auto& row : kPlausibleKinds)
        if (row.kind == kind) return row;
    // Each kind of the enum has a row, so this is not reached for them; a kind added without a row
    // would silently get the body-weight limits.
    return kPlausibleKinds[0];
}

// From this age a person is held to the narrower ranges below, ids 0 to 17.
constexpr std::int64_t kPlausibleAdultAge = 10;
// Indexed by measurement id, as minimum and maximum: kilograms for id 0, centimetres for the
// others, with height at id 15. Each pair lies inside the general range of its id, so a value
// accepted for an adult is also storable.
constexpr double kPlausibleAdult[18][2] = {
    {15, 400}, {10, 70},  {10, 200}, {10, 80},   {10, 80},  {10, 80},
    {10, 80},  {10, 200}, {10, 200}, {10, 200},  {10, 200}, {10, 100},
    {10, 100}, {10, 100}, {10, 100}, {100, 250}, {10, 30},  {10, 30},
};

// A converted end is said with two decimals, rounded inwards, so that the end the message names
// is taken: 2 kg is 4.409 lb, and 4.41 lb is taken while 4.4 lb is not.
constexpr double kPlausibleEndSteps = 100;

std::string plausibleEnd(double value) {
    // Whole numbers stay whole; trailing zeros go.
    return WsUtils::doubleToLocalizedStr(value, std::floor(value) == value ? 0 : 2, false);
}

// Inches in tenths as a person types them into the feet and inches fields: "3 ft 3.4 in".
std::string plausibleFeetInches(double inches) {
    // Rounding to whole tenths before splitting keeps the inches below 12: 11.98 in becomes 120
    // tenths and reads 1 ft 0 in, where splitting first would give 0 ft 12 in.
    const auto tenths = static_cast<std::int64_t>(std::llround(inches * 10));
    const std::int64_t feet = tenths / (kPlausibleInPerFt * 10);
    const double rest = static_cast<double>(tenths - feet * kPlausibleInPerFt * 10) / 10;
    return std::to_string(feet) + " " + fnd::localized("ft") + " " +
           WsUtils::doubleToLocalizedStr(rest, std::floor(rest) == rest ? 0 : 1, false) + " " +
           fnd::localized("in");
}

}  // namespace

PlausibleRange PlausibleRange::of(Kind kind) {
    const PlausibleKindRow& row = plausibleRowOf(kind);
    return {row.min, row.max, kind};
}

std::optional<PlausibleRange> PlausibleRange::ofMsr(std::int32_t idn) {
    if (idn == 0) return of(Kind::BodyWeight);
    // Has to come before the girth test, whose span of 1 to 17 includes 15.
    if (idn == 15) return of(Kind::Height);
    if (idn >= 1 && idn <= 17) return of(Kind::Girth);
    if (idn == 18 || (idn >= 100 && idn <= 105)) return of(Kind::BodyFat);
    if (idn == 19) return of(Kind::Bmi);
    if (idn == 20) return of(Kind::Bmr);
    if (idn >= 200 && idn <= 207) return of(Kind::Skinfold);
    if (idn == 2010 || idn == 2011) return of(Kind::BodyMassPart);
    return std::nullopt;
}

std::optional<PlausibleRange> PlausibleRange::adultOfMsr(std::int32_t idn) {
    if (idn < 0 || idn > 17) return std::nullopt;
    // Dereferenced without a check because ofMsr has a range for each id from 0 to 17; the guard
    // above must not be widened beyond the ids it covers.
    const auto kind = ofMsr(idn)->kind;
    return PlausibleRange{kPlausibleAdult[idn][0], kPlausibleAdult[idn][1], kind};
}

std::optional<PlausibleRange> PlausibleRange::ofMsrForAge(std::int32_t idn,
                                                          std::optional<std::int64_t> age) {
    // An unknown age counts as adult. For id 0, age 9 gets 2 to 650 and age 10 gets 15 to 400. An
    // id without an adult row, such as 18, falls through to its general range at any age.
    if (!age || *age >= kPlausibleAdultAge)
        if (auto adult = adultOfMsr(idn)) return adult;
    return ofMsr(idn);
}

bool PlausibleRange::contains(double value) const {
    return std::isfinite(value) && value >= min && value <= max;
}

bool PlausibleRange::msrStorable(std::int32_t idn, double value) {
    // Tested first because 0 stands for no value, while the ranges of ofMsr all start above 0 and
    // would refuse it.
    if (value == 0) return true;
    const auto range = ofMsr(idn);
    // An id without a range takes any number except NaN and infinity.
    return range ? range->contains(value) : std::isfinite(value);
}

double PlausibleRange::maxCalories(double seconds) {
    // Half an hour counts as a full one and allows 3000, while 5400 seconds are 1.5 hours and
    // allow 4500. A duration that is not finite is treated as one hour.
    const double hours = std::isfinite(seconds) ? std::max(1.0, seconds / 3600) : 1.0;
    return std::floor(of(Kind::CaloriesPerHour).max * hours);
}

std::string PlausibleRange::message(const std::string& name, bool imperial,
                                    bool feetAndInches) const {
    // The general height range reads from 0 ft 11.9 in (30 cm is 11.81 in, rounded up) to 8 ft 11
    // in (272 cm is 107.09 in, rounded down). The unit argument stays empty because each end
    // already carries its units.
    if (imperial && feetAndInches && kind == Kind::Height) {
        // A height is typed in feet and inches: its ends in tenths of an inch, the step a
        // person types, rounded inwards, so that the end named is the one taken.
        return formatText(fnd::localized("valOutOfRange"),
                          {name, plausibleFeetInches(std::ceil(min / kPlausibleCmPerIn * 10) / 10),
                           plausibleFeetInches(std::floor(max / kPlausibleCmPerIn * 10) / 10), ""});
    }
    std::string unit = plausibleRowOf(kind).unit;
    // Only the label changes here; the numbers come from shownEnds, which looks at the metric key
    // itself. Both places must convert the same units, or a number would appear beside the wrong
    // label.
    if (imperial && unit == "kg") unit = "lb";
    if (imperial && unit == "cm") unit = "in";
    const Ends ends = shownEnds(imperial);
    const std::string unitText = unit.empty() ? std::string() : " " + fnd::localized(unit);
    return formatText(fnd::localized("valOutOfRange"),
                      {name, plausibleEnd(ends.min), plausibleEnd(ends.max), unitText});
}

PlausibleRange::Ends PlausibleRange::shownEnds(bool imperial) const {
    const std::string unit = plausibleRowOf(kind).unit;
    // Stored units per shown unit; 0 means no conversion and keeps the division below from being
    // reached.
    const double per = !imperial      ? 0
                       : unit == "kg" ? kPlausibleKgPerLb
                       : unit == "cm" ? kPlausibleCmPerIn
                                      : 0;
    if (per == 0) return {min, max};
    // The lower end is rounded up and the upper end down: a height of 30 to 272 cm is 11.811 to
    // 107.087 in and is shown as 11.82 to 107.08.
    return {std::ceil(min / per * kPlausibleEndSteps) / kPlausibleEndSteps,
            std::floor(max / per * kPlausibleEndSteps) / kPlausibleEndSteps};
}

void PlausibleRange::logSkipped(const std::string& source, int skipped, const std::string& what) {
    if (skipped > 0)
        fnd::logMessage(source + ": " + std::to_string(skipped) + " " + what +
                        " outside the plausible range skipped");
}
