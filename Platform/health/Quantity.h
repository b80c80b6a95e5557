#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace health {

// What a unit measures; units of one dimension convert into each other.
enum class Dimension { Mass, Length, Count, Fraction, Energy, Rate };

// The units the store knows. A fraction is a share of one (0.215 is 21.5 per cent).
enum class Unit {
    Gram,
    Kilogram,
    Pound,
    Meter,
    Centimeter,
    Kilometer,
    Mile,
    Percent,
    Count,
    Kilocalorie,
    CountPerMinute,
};

// The unit's name in the store's files: "g", "kg", "lb", "m", "cm", "km", "mi", "%", "count",
// "kcal", "count/min".
std::string unitName(Unit unit);
std::optional<Unit> unitNamed(std::string_view name);
Dimension unitDimension(Unit unit);

// An amount in a unit.
class Quantity {
  public:
    Quantity(Unit unit, double value) : unit_(unit), value_(value) {}

    Unit unit() const { return unit_; }
    // The amount in `unit`, which must measure the same dimension.
    double valueIn(Unit unit) const;
    bool isCompatible(Unit unit) const { return unitDimension(unit) == unitDimension(unit_); }

  private:
    Unit unit_;
    double value_;
};

}  // namespace health
