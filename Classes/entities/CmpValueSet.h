#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

// Other users' values of one statistic, as the comparison page charts them: per value kind
// (lowest, highest, average) the maps of the six language teams ("en", "ru", "es", "ja", "fr",
// "de") and then of all of them, each from a value in the shown units to how many users have it.
using CmpValueMap = std::map<double, int>;
using CmpValueSet = std::array<std::vector<CmpValueMap>, 3>;

// The user's own lowest, highest and average value of the compared statistic, in the shown
// units, with their texts.
struct CmpOwnValues {
    double low = 0, high = 0, avg = 0;
    std::string sLow, sHigh, sAvg;
};
