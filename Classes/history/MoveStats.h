#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KVEx;
class WMove;

// The statistics of logged moves that the exercise histories tabulate, chart and compare: the
// value of one of the 28 statistic types for a move, the types offered for an exercise, and
// the merge of one session's moves into one before they are charted.
class MoveStats {
  public:
    // Kilograms of body weight in force at a date.
    using BdyWgtForDt = std::function<double(double)>;

    // `currentEx` stands in for the exercise of a move that has none; may be null.
    MoveStats(BdyWgtForDt bdyWgtForDt, std::shared_ptr<const KVEx> currentEx);

    // The value of statistic type `stats` for the move: weights (types 0 to 11) in pounds when
    // `units` is 0, else kilograms; the other types as stored; 0 for a type outside 0 to 26.
    // `warn0`, when given, is set (and never cleared) when type 0 reads 0 although weight was
    // lifted: no set had a repetition count the estimate covers.
    double elMove(const WMove& move, int stats, int units, bool* warn0) const;

    // The measurement kind of a type, which chooses units, number formats and goal fields:
    // 0 weight, 3 time, 4 distance, 5 plain number.
    static int kindOfStats(int stats);

    // Replaces the arrays' contents with the types offered for the exercise, in the order shown,
    // and (when asked for) their long and short names. `withOrmAct` offers the actual maximum.
    static void listChartedStatsForEx(const KVEx& ex, bool withOrmAct, std::vector<int>& outStats,
                                      std::vector<std::string>* outNames,
                                      std::vector<std::string>* outShortNames);

    // Merges, in place, the moves of one exercise logged in the same session (equal dates; the
    // array ordered by date) into the session's first move, which keeps its own maximums, and
    // raises repetition counts of 0 to 1.
    static void aggregateELMoves(std::vector<std::shared_ptr<WMove>>& moves);

  private:
    double bdyShare(const KVEx* ex, int stats, double date) const;

    BdyWgtForDt bdyWgtForDt_;
    std::shared_ptr<const KVEx> currentEx_;
};
