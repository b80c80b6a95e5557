/*
 * Keeps a copy of a goal and converts between its stored values (kg, cm, seconds) and the texts of
 * the editor's fields. A nonzero date marks a part as on when the record is read; after that the
 * switches decide, clearing or filling value and date together. typed takes any text, so refusal
 * has to be asked before saveInto.
 */
#include "Classes/measure/GoalEditLogic.h"

#include <cmath>

#include "Classes/entities/Msr.h"
#include "Classes/entities/NumberField.h"

namespace {

// Dates count in seconds.
constexpr double kGoalEditDay = 86400;
constexpr double kGoalEditKgPerLb = 0.45359237;
constexpr double kGoalEditCmPerIn = 2.54;

}  // namespace

GoalEditLogic::GoalEditLogic(const MsrGoalStruct& goal, int msrType, int units, double today)
    : goal_(goal), msrType_(msrType), units_(units), today_(today) {
    // The date alone decides: a stored value with date 0 starts as off.
    for (Part p : {kStart, kShort, kLong}) on_[p] = date(p) != 0;
}

std::optional<std::pair<const char*, const char*>> GoalEditLogic::unitKeys() const {
    if (msrType_ == 0) return std::pair{"lb", "kg"};
    if (msrType_ == 1) return std::pair{"in", "cm"};
    return std::nullopt;
}

void GoalEditLogic::setLast(double value, double date) {
    lastVal_ = value;
    lastDt_ = date;
}

// For the short-term part 60 * 86400 = 5184000 seconds after today; for the start the latest
// logged date, which may be 0.
double GoalEditLogic::defaultDate(Part part) const {
    if (part == kShort) return today_ + kDefShortDays * kGoalEditDay;
    if (part == kLong) return today_ + kDefLongDays * kGoalEditDay;
    return lastDt_;
}

double& GoalEditLogic::valueRef(Part part) {
    return part == kStart ? goal_.startval : part == kShort ? goal_.shortval : goal_.longval;
}

double& GoalEditLogic::dateRef(Part part) {
    return part == kStart ? goal_.startdt : part == kShort ? goal_.shortdt : goal_.longdt;
}

// The cast lets the const getters share the part selection of valueRef and dateRef; nothing is
// written through it.
double GoalEditLogic::value(Part part) const {
    return const_cast<GoalEditLogic*>(this)->valueRef(part);
}

double GoalEditLogic::date(Part part) const {
    return const_cast<GoalEditLogic*>(this)->dateRef(part);
}

void GoalEditLogic::setOn(Part part, bool on) {
    on_[part] = on;
    applySwitches();
}

void GoalEditLogic::applySwitches() {
    for (Part p : {kStart, kShort, kLong}) {
        if (!on_[p]) {
            valueRef(p) = 0;
            dateRef(p) = 0;
            continue;
        }
        // A part that already has a date keeps its date and value.
        if (dateRef(p) != 0) continue;
        if (p != kStart) {
            // Only the date is filled in; the target value is left for the user.
            dateRef(p) = defaultDate(p);
        } else if (lastDt_ != 0) {
            valueRef(p) = lastVal_;
            dateRef(p) = lastDt_;
        }
    }
}

void GoalEditLogic::setDate(Part part, double date) {
    dateRef(part) = date;
}

void GoalEditLogic::setRange(std::optional<PlausibleRange> range, std::string name) {
    range_ = range;
    name_ = std::move(name);
}

fnd::NumberEntry GoalEditLogic::valueEntry() const {
    fnd::NumberEntry entry;
    // The ends are in the unit shown, so they go stale when units_ changes.
    if (range_ && !isTime()) {
        const auto ends = range_->shownEnds(units_ == 0);
        entry.min = ends.min;
        entry.max = ends.max;
    }
    return entry;
}

std::optional<std::string> GoalEditLogic::refusal(const std::string& first,
                                                  const std::string& second) const {
    if (auto why = NumberField::refusal("", first, {.whole = isTime()})) return why;
    if (isTime()) return NumberField::refusal("", second);
    const auto entry = valueEntry();
    const auto value = fnd::TypedNumber::read(first, entry).value;
    // With a range set and times already returned, valueEntry has filled both ends, so they can be
    // dereferenced.
    if (range_ && value && (*value < *entry.min || *value > *entry.max))
        return range_->message(name_, units_ == 0, false);
    return std::nullopt;
}

double GoalEditLogic::firstFieldValue(Part part) const {
    if (isTime()) return std::floor(value(part) / 60);
    return Msr::metricVal(value(part), msrType_, units_);
}

double GoalEditLogic::secondFieldValue(Part part) const {
    return isTime() ? std::fmod(value(part), 60) : 0;
}

// Minutes "2" and seconds "5.5" store 125.5; "150" in lb stores 150 * 0.45359237 = 68.0388555 kg.
void GoalEditLogic::typed(Part part, const std::string& first, const std::string& second) {
    const fnd::NumberEntry firstEntry{.whole = isTime()};
    if (isTime()) {
        valueRef(part) =
            NumberField::valueOf(first, firstEntry) * 60 + NumberField::valueOf(second);
        return;
    }
    double v = NumberField::valueOf(first);
    if (units_ == 0 && msrType_ == 0) v *= kGoalEditKgPerLb;
    if (units_ == 0 && msrType_ == 1) v *= kGoalEditCmPerIn;
    valueRef(part) = v;
}
