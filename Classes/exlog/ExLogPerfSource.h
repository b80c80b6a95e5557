#pragma once

#include <memory>
#include <string>
#include <vector>

class WMove;
class Workout;

// Which earlier values a move copies when the performed switch turns it on: the planned move,
// the exercise's last log, or the last log of this routine day, and when the person is asked
// to choose between the last two.
class ExLogPerfSource {
  public:
    // A second source at most this old (before the move) is taken without comparing.
    static constexpr double kFreshAge = 90 * 86400.0;

    // The planned move offered as a source: only that of a routine that plans performance and
    // only when it is of the move's exercise.
    static std::shared_ptr<WMove> plannedSource(const WMove& move, const Workout* routine);

    // Close enough that the second source is copied without a question: estimated maximums both
    // 0, or both set and within 7 % of the first's; set counts within one; maximum repetitions
    // within 31 % of the first's (a first of 0 passes).
    static bool similar(const WMove& first, const WMove& second);

    struct Decision {
        enum class Kind { OwnDefaults, Copy, Ask };
        Kind kind = Kind::OwnDefaults;
        // The move to copy (Copy); the first of the two to offer (Ask).
        std::shared_ptr<WMove> source;
        // The second to offer (Ask).
        std::shared_ptr<WMove> second;
    };
    // The decision for a single move switched on (a superset or silent mode takes its own
    // defaults), over the one or two sources found for it.
    static Decision decide(bool superset, bool silent,
                           const std::vector<std::shared_ptr<WMove>>& sources, double moveDate,
                           bool isSets);

    // The date pattern of the question's labels: day and month when the current year and both
    // sources' years agree ("d MMM" in Russian), else the short pattern with the year.
    static std::string labelDatePattern(int yearNow, int year0, int year1, int lang,
                                        const std::string& medNoYear,
                                        const std::string& shortWithYear);
    // "date: values" of one source; its logged values without the rest, sets joined by " • ".
    static std::string label(WMove& source, const std::string& datePattern);
};
