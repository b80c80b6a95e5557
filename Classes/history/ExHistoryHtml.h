#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KVEx;
class KVModel;
class WMove;

// The recent logs of one exercise as a compact table, one column group per logged move (the
// routine's planned move first when given): the sets as rows for a weights exercise, the move
// totals as rows for every other one. The fragment is appended to a page whose head links the
// style sheet "exhistory.css". Links written: "exhistmore:", "exhistdate:D:N", "exhistnote:D:N"
// and "exhistcopy:I" (I the column: -1 the routine move, else the index in the history).
class ExHistoryHtml {
  public:
    struct Options {
        // The number of moves shown; 0 or less shows the whole history.
        std::int64_t depth = 0;
        // Given a best set, its tag is set to 1 as for the history's moves.
        const WMove* routineMove = nullptr;
        bool withTitle = false, linkMore = false, linkDate = false, linkNote = false,
             linkCopy = false;
        // Older moves exist than those in the history (the more link needs it).
        bool moreExists = false;
    };

    // Date patterns of the column heads: the short date with its weekday, and the same without
    // its year for histories of this year only, each the locale's own ("Sa., 9.5.", "5/9(土)").
    struct DatePatterns {
        std::string shortDate, shortNoYear;
        // The current locale's.
        static DatePatterns current();
    };

    // `kv` gives the body weights of an exercise that counts them and the current year (none:
    // no body weight, dates with year).
    ExHistoryHtml(KVModel* kv, DatePatterns patterns);

    // Appends the table. Marks the best set of each shown weights move with `tag` 1 and fills
    // an empty `actLogVals` of the history's moves.
    void append(const KVEx& ex, const std::vector<std::shared_ptr<WMove>>& history,
                const Options& options, std::string& outHtml) const;

    // The cell colour (six hex digits) of column `column` (-1 the routine move), row `set` of a
    // table of `setCount` set rows: two palettes by the column's parity, shades by the row.
    static std::string colorForDate(int column, int set, int setCount);

  private:
    KVModel* kv_;
    DatePatterns patterns_;
};
