#pragma once

#include <string>
#include <vector>

class ELDay;

// The workout totals of a session for one data type (0 workout time in seconds, 1 calories,
// 2 lifted weight in kilograms or, with `wgtunit` 0, pounds): the whole session and its cardio
// part, their texts and the legend that names the charted series.
class WkTimeValues {
  public:
    WkTimeValues() = delete;

    static double ttlVal(const ELDay& day, int dataType, int wgtunit);
    // Lifted weight has no cardio part.
    static double carVal(const ELDay& day, int dataType);
    // Times as h:mm (seconds when there are any), "0" for none; other values whole, signed.
    static std::string text(double value, int dataType);
    // Total, cardio and the rest; lifted weight one entry named by its unit.
    static std::vector<std::string> legendNames(int dataType, int wgtunit);
};
