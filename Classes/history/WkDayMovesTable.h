#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/SupsetNav.h"
#include "Classes/history/WkDayTotals.h"

class ELDay;
class WMove;
class WSet;
struct WkDayLogPage;

// The moves table of one session of a training-day page: the columns its moves need, the
// heading, a block of rows per move (number, picture, name, statistics, set rows or value rows)
// and the frames of supersets. The intensity bands of the sets are added to the page's totals
// as the rows are written.
class WkDayMovesTable {
  public:
    // `date`: the session's date for look-ups (today for an undated routine day).
    WkDayMovesTable(WkDayLogPage& page, const ELDay& day, double date);

    void write(std::string& html);
    bool hasMarksColumn() const { return marks_; }
    // Some move had the columns of the share of the maximum.
    bool hasOrmColumns() const { return ormCols_; }

    // CSS declarations that frame the cells of a superset's moves with 2-px lines and part the
    // rows inside a move with 1-px lines.
    static std::string supsetBorder(const SupsetMoveStats& stats, bool top, bool bottom, bool left,
                                    bool right, bool defBottom, const std::string& lineClr);

  private:
    enum class Kind { Angle, Weight, Time, Dist, Reps, Rest };
    struct MoveFigures {
        double share = 0;  // body-weight share in the move's unit
        double refMax = 0;
    };

    void columns();
    void heading(std::string& html);
    void writeMove(std::string& html, size_t index, const WMove& m);
    std::string picture(const WMove& m) const;
    MoveFigures statistics(std::string& html, const WMove& m);
    double shareOf(const WMove& m) const;
    void setRows(std::string& html, const WMove& m, const SupsetMoveStats& stats,
                 const std::vector<const WSet*>& counted, int rows, const MoveFigures& fig);
    // The cells of intensity band `k` of the move whose sets were last written: its range, name,
    // share of the move's volume `ttl` and volume; `lastPad` the last cell's right padding.
    void bandCells(std::string& html, int k, double ttl, int lastPad) const;
    // The move's bands as a table below its sets, in a row across the whole moves table.
    // After a move's sets on a phone: inside a superset's frame, which closes under the last
    // member's bands.
    void bandTable(std::string& html, const SupsetMoveStats& stats, double ttl) const;
    void summaryRows(std::string& html, const WMove& m);
    std::string valueText(Kind kind, const WMove& m, const WSet& s,
                          const SupsetMoveStats& stats) const;
    std::string timeText(const WMove& m, double seconds) const;

    WkDayLogPage& page_;
    const ELDay& day_;
    double date_;
    // Each move's superset and number, by its index in the session.
    std::vector<SupsetNav::Place> places_;
    std::vector<Kind> kinds_;
    bool setTable_ = false;
    bool sameWgtUnit_ = true;
    bool sameDstUnit_ = true;
    bool marks_ = false;
    bool notes_ = false;
    bool ormCols_ = false;
    bool bandsBelow_ = false;
    bool picCell_ = false;
    int colCount_ = 0;
    std::map<int, DatedVals> best_;
    WkDayTotals::Bands moveBands_{};
};
