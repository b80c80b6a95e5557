#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/entities/PlausibleRange.h"
#include "Platform/foundation/TypedNumber.h"

// The goal editor's working record: start, short-term and long-term parts, each switched on or
// off, with the defaults a part takes when it is switched on, and the values shown and typed in
// the unit system chosen. The caller's record changes only through saveInto. No views.
class GoalEditLogic {
  public:
    enum Part { kStart = 0, kShort = 1, kLong = 2 };
    static constexpr int kParts = 3;
    // Value kinds: 0 weight, 1 length, 3 time in seconds; the others are shown as stored.
    static constexpr int kTime = 3;
    static constexpr double kDefShortDays = 60, kDefLongDays = 365;

    // `today`: local midnight, from which the goals' default dates count; `units` 0 imperial,
    // 1 metric.
    GoalEditLogic(const MsrGoalStruct& goal, int msrType, int units, double today);

    // The latest logged value and its date (0 for none), which a start switched on takes.
    void setLast(double value, double date);

    const MsrGoalStruct& goal() const { return goal_; }
    int msrType() const { return msrType_; }
    bool isTime() const { return msrType_ == kTime; }
    int units() const { return units_; }
    void setUnits(int units) { units_ = units; }
    // The localisation keys of the imperial and the metric unit a weight's or a length's values
    // are shown and typed in, which the user chooses; none for the other kinds.
    std::optional<std::pair<const char*, const char*>> unitKeys() const;
    double defaultDate(Part part) const;

    bool isOn(Part part) const { return on_[part]; }
    // A part switched off loses its value and date; switched on with no date it takes its
    // default (the start: the latest value and its date, when there is one).
    void setOn(Part part, bool on);
    double value(Part part) const;
    double date(Part part) const;
    void setDate(Part part, double date);

    // The value in its fields: whole minutes and the rest of the seconds for a time, else the
    // value in the chosen units and nothing in the second field.
    double firstFieldValue(Part part) const;
    double secondFieldValue(Part part) const;
    static constexpr int kFirstPrecision = 3, kSecondPrecision = 1;
    // The longest texts the fields take.
    std::size_t firstFieldLimit() const { return isTime() ? 3 : 9; }
    static constexpr std::size_t kSecondFieldLimit = 5;
    // Stores what the two fields of a part hold, back in stored units, as the one reading of
    // typed numbers takes them (whole minutes of a time); a text that is no number reads 0.
    void typed(Part part, const std::string& first, const std::string& second);
    // Why the fields of a part hold a text that is no number ("One decimal mark only.") or a
    // value past the ends of `valueEntry` (the range, those ends named): the goal is not saved.
    // None when both read.
    std::optional<std::string> refusal(const std::string& first, const std::string& second) const;

    // The range a value is held to, in the stored unit (a measurement's), and the name its
    // refusal says; none holds a value to no range (a time, an exercise's figure).
    void setRange(std::optional<PlausibleRange> range, std::string name);
    // What the value's field takes: a decimal, within the range's ends in the units shown.
    fnd::NumberEntry valueEntry() const;

    void saveInto(MsrGoalStruct& target) const { target = goal_; }

  private:
    double& valueRef(Part part);
    double& dateRef(Part part);
    void applySwitches();

    MsrGoalStruct goal_;
    int msrType_;
    int units_;
    double today_;
    double lastVal_ = 0, lastDt_ = 0;
    std::array<bool, kParts> on_{};
    std::optional<PlausibleRange> range_;
    std::string name_;
};
