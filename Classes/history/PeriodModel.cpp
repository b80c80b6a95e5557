/*
 * Judges a date range and matches it to the presets. hint() measures the distance between the two
 * dates against the day limit, while currentPeriod() and choosePeriod() both go through startOf(),
 * so matching and choosing a preset rest on the same start dates. Nothing is cached: each answer
 * follows the dates and the limit held at the time of the call.
 */
#include "Classes/history/PeriodModel.h"

#include <array>

#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"

namespace {

struct PeriodPresetKeys {
    const char* title;
    const char* info;
};

// Indexed by PeriodModel::Preset, so the entries must stay in the order of that enum.
constexpr std::array<PeriodPresetKeys, PeriodModel::kPresets> kPeriodPresetKeys{{
    {"msrSwDatesOtherS", nullptr},
    {"msrSwDatesWeekS", "msrFromWeek"},
    {"msrSwDates7DaysS", "msrFrom7Days"},
    {"msrSwDatesMonthS", "msrFromMonth"},
    {"msrSwDates30DaysS", "msrFrom30Days"},
}};

constexpr double kPeriodDaySeconds = 86400;

// The name of a limit that is a whole number of years, else nothing.
const char* periodYearsKey(int maxdays) {
    if (maxdays == 365 || maxdays == 366) return "max1Year";
    // From two years on the bounds are 364 and 366 days a year: 2 * 364 = 728 and 2 * 366 = 732. A
    // limit of 727 has no name and is shown as a number of days.
    if (maxdays >= 728 && maxdays <= 732) return "max2Years";
    if (maxdays >= 1092 && maxdays <= 1098) return "max3Years";
    if (maxdays >= 1456 && maxdays <= 1464) return "max4Years";
    if (maxdays >= 1820 && maxdays <= 1830) return "max5Years";
    return nullptr;
}

}  // namespace

PeriodModel::PeriodModel(fnd::AbsTime from, fnd::AbsTime to, const KVPeriods& periods)
    : dtFrom_(from), dtTo_(to), periods_(periods) {}

std::string PeriodModel::hint() const {
    const double d = dtTo_ - dtFrom_;
    // Dates differ in seconds, so a limit of 100 days allows 8640000. With no limit a reversed
    // range is still refused below.
    if (maxdays_ >= 1 && d > maxdays_ * kPeriodDaySeconds) {
        if (const char* key = periodYearsKey(maxdays_)) return fnd::localized(key);
        return formatText(fnd::localized("maxNDays"), {std::to_string(maxdays_)});
    }
    if (d < 0) return fnd::localized("ToBeforeFrom");
    return {};
}

fnd::AbsTime PeriodModel::startOf(int preset) const {
    switch (preset) {
        case kWeek:
            return periods_.weekStart;
        case k7Days:
            return periods_.back7Days;
        case kMonth:
            return periods_.monthStart;
        case k30Days:
            return periods_.back30Days;
        default:
            return 0;
    }
}

PeriodModel::Preset PeriodModel::currentPeriod() const {
    // Equality is exact, so a to-date at another time of today matches no preset.
    if (dtTo_ != periods_.today) return kOther;
    for (int p = kWeek; p < kPresets; ++p)
        if (startOf(p) == dtFrom_) return static_cast<Preset>(p);
    return kOther;
}

bool PeriodModel::choosePeriod(int preset) {
    const fnd::AbsTime start = startOf(preset);
    if (start == 0) return false;
    dtFrom_ = start;
    return true;
}

const char* PeriodModel::titleKey(int preset) {
    return preset >= 0 && preset < kPresets ? kPeriodPresetKeys[preset].title : "";
}

std::string PeriodModel::info(int preset) {
    if (preset < 0 || preset >= kPresets || !kPeriodPresetKeys[preset].info) return {};
    return fnd::localized(kPeriodPresetKeys[preset].info);
}
