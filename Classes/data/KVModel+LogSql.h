#pragma once

#include <functional>
#include <memory>
#include <string>

class ELDay;
class SqlStatement;
class WMove;
class WSet;

// Statement texts of the exercise log tables, shared by the log's writers and readers.
namespace logsql {

// The select list that wmoveFromExlogRow reads (columns 0 to 29); callers append "descr" and
// "links" as they need.
inline constexpr const char* kMoveRowColumns =
    "ex,dt,movenum,supset,supsetopt,color,orm,ormact,ttlwgt,minwgt,maxwgt,ttlrep,minrep,maxrep,"
    "ttldst,mindst,maxdst,ttltm,mintm,maxtm,tmstart,tmend,ttlcal,caltype,flags,hravg,hrmax,angle,"
    "dstunit,wgtunit";

// The session header columns that dayHeaderFromRow reads.
inline constexpr const char* kDayHeaderColumns =
    "title,subtitle,color,wduid,sduid,tmstart,tmend,ttltm,metcode,ttlcal";
// Fills the header fields of a session from the columns of kDayHeaderColumns, starting at
// column `first`.
void dayHeaderFromRow(const SqlStatement& row, int first, ELDay& day);

// The set columns that setFromRow reads, qualified by the alias "s" that every set query gives
// exlogset.
inline constexpr const char* kSetRowColumns =
    "s.settype,s.color,s.reps,s.weight,s.rest,s.dst,s.tm,s.cal,s.caltype,s.flags,s.hravg,s.hrmax,"
    "s.angle,s.note";
// A set from the columns of kSetRowColumns, starting at column `first`.
std::shared_ptr<WSet> setFromRow(const SqlStatement& row, int first);

// The session number of a key: whole hours after local midnight, plus 1.
int sessionNum(double key);

// Value forms printed into statement texts.
std::string real(double value);
// A time as stored: local wall-clock seconds, no decimals.
std::string stored(double time);
std::string text(const std::string& value);
// A real rounded to a whole number ("%.0f").
std::string whole(double value);
std::string integer(long long value);

// One row of each log table in its column order, for the bulk inserts.
std::string moveRowValues(const WMove& move);
std::string setRowValues(const WMove& move, const WSet& set, int setnum);
// "INSERT INTO exlog (...) SELECT " and the same for exlogset.
const std::string& moveInsertHead();
const std::string& setInsertHead();
// The UPDATE of every non-key column of a move's or a set's row.
std::string moveUpdate(const WMove& move);
std::string setUpdate(const WMove& move, const WSet& set, int setnum);

// Rows inserted in bulk: one INSERT whose source is a SELECT of the first row's values and
// " UNION ALL SELECT " of each further row, run when it holds `rowsPerStatement` rows and at
// the end.
class BulkInsert {
  public:
    using Runner = std::function<bool(const std::string&)>;

    BulkInsert(std::string head, int rowsPerStatement, Runner run);
    // NO when a statement failed; no further rows are taken after a failure.
    bool add(const std::string& rowValues);
    bool finish();

  private:
    std::string head_;
    int rowsPerStatement_;
    Runner run_;
    std::string text_;
    int rows_ = 0;
    bool failed_ = false;
};

}  // namespace logsql
