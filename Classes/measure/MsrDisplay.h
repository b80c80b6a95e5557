#pragma once

#include <string>

// How measurement values are shown: decimals by id, units by kind and unit system, and the
// locale's fixed-point text.
class MsrDisplay {
  public:
    MsrDisplay() = delete;

    // Decimals of a value of the id on lists, tables, charts and the report.
    static int decimals(int idn);
    // The string key of the unit the id is shown in: "kg" or "lb" for masses, "cm" or "in" for
    // lengths (0 imperial, any other system metric), "%" for body fat, "mm" for skinfolds;
    // empty for values without a unit.
    static std::string unitKey(int idn, int msrSys);
    // The stored metric value in the unit system: pounds and inches for imperial (0).
    static double displayValue(double metric, int idn, int msrSys);
};
