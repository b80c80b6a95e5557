#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"

class WMove;

// The one-repetition-maximum line beside the performed switch: the best estimate of the move
// against its exercise's earlier logs, the share of body weight the exercise lifts, the latest
// actual maximum, and when a raised estimate earns the new-record hint. Weights are kilograms
// until shown; a move in pounds (`wgtunit` 0) shows them in pounds.
class ExLogOrm {
  public:
    static constexpr double kKgPerLb = 0.45359237;

    // The value (second value) of the last entry of an ascending log dated on or before the
    // date, else the first entry's; 0 for a missing or empty log. A date of 0 means `today`.
    static double valueOnDate(const std::vector<DatedVals>* log, double date, double today);

    struct Best {
        double value = 0;  // kg
        double date = 0;
        // The value as the first value of a dated record.
        DatedVals datedVals() const;
    };
    // The move's own estimate, raised by any earlier log of another date with a strictly greater
    // one; ties keep the move, then the newer log.
    static Best estimOrm(const WMove& move, const std::vector<std::shared_ptr<WMove>>* history,
                         double today);
    // The body weight the move's exercise lifts, in the move's units; 0 without a body weight.
    static double bdyWgtUsed(const WMove& move, double bdyWgtKg);

    struct Texts {
        std::string performed;      // "exPerformed"
        std::string captionActual;  // "exOut1RMS"
        std::string captionEstim;   // "msr1RMResultCap"
        std::string kg, lb;
        std::string bdyPcntFormat;  // "ex1RMBdyPcnt+Wgt"
    };
    struct Input {
        bool performed = false;
        bool superset = false;
        const WMove* move = nullptr;
        double today = 0;
        Best estimate;
        double bdyShare = 0;  // in the move's units
        DatedVals actual;     // first value kg; 0 for none
        // The short date, without the year in the current year.
        std::function<std::string(double)> shortDate;
    };
    struct Line {
        std::string text;
        // The part to colour green (the end of `text`), empty for plain text.
        std::string actualText;
        bool hint = false;
        std::string hintText;
        bool hintTwoLines = false;
    };
    // The label's line; `ormMax` is the estimate shown last (0 for a newly shown move) and is
    // updated.
    static Line line(const Input& in, double& ormMax, const Texts& texts);
};
