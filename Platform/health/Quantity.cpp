/*
 * Converts amounts between units and translates units to and from their names, with a single table
 * behind it all. The lookups scan that table, so a new unit needs its row here as well as its
 * enumerator.
 */
#include "Platform/health/Quantity.h"

#include <array>
#include <cassert>

namespace health {
namespace {

struct UnitRow {
    Unit unit;
    const char* name;
    Dimension dimension;
    double base;  // the unit in its dimension's base unit (gram, metre, one, kilocalorie)
};

const std::array<UnitRow, 11> kUnits = {{
    {Unit::Gram, "g", Dimension::Mass, 1},
    {Unit::Kilogram, "kg", Dimension::Mass, 1000},
    {Unit::Pound, "lb", Dimension::Mass, 453.59237},
    {Unit::Meter, "m", Dimension::Length, 1},
    {Unit::Centimeter, "cm", Dimension::Length, 0.01},
    {Unit::Kilometer, "km", Dimension::Length, 1000},
    {Unit::Mile, "mi", Dimension::Length, 1609.344},
    {Unit::Percent, "%", Dimension::Fraction, 1},
    {Unit::Count, "count", Dimension::Count, 1},
    {Unit::Kilocalorie, "kcal", Dimension::Energy, 1},
    {Unit::CountPerMinute, "count/min", Dimension::Rate, 1},
}};

const UnitRow& unitRow(Unit unit) {
    for (const auto& row : kUnits)
        if (row.unit == unit) return row;
    // Each enumerator of Unit has a row, so only a value cast from outside the enum gets here.
    return kUnits[0];
}

}  // namespace

std::string unitName(Unit unit) {
    return unitRow(unit).name;
}

std::optional<Unit> unitNamed(std::string_view name) {
    for (const auto& row : kUnits)
        if (name == row.name) return row.unit;
    return std::nullopt;
}

Dimension unitDimension(Unit unit) {
    return unitRow(unit).dimension;
}

double Quantity::valueIn(Unit unit) const {
    assert(isCompatible(unit));
    // Goes through the base unit: 2 mi in km is 2 * 1609.344 / 1000 = 3.218688.
    return value_ * unitRow(unit_).base / unitRow(unit).base;
}

}  // namespace health
