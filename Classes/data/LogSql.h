#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/SqlValue.h"

class ELDay;
class KVEx;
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

// Removes the session rows that no logged move is left in.
inline constexpr const char* kDeleteStrayWkLogs =
    "DELETE FROM wklog WHERE NOT EXISTS (SELECT 1 FROM exlog WHERE exlog.dt=wklog.dt)";

// The session number of a key: whole hours after local midnight, plus 1.
int sessionNum(double key);

// Values as stored.
// A real with at most six decimals.
SqlValue real(double value);
// A time as stored: local wall-clock seconds, no decimals.
std::int64_t stored(double time);
// A later time of a move or session as stored: at the offset of its start (see toDbTimeSince).
std::int64_t storedSince(double time, double start);

// One row of each log table in its column order, for the bulk inserts.
std::vector<SqlValue> moveRowValues(const WMove& move);
std::vector<SqlValue> setRowValues(const WMove& move, const WSet& set, int setnum);
// "INSERT INTO exlog (...)" and the same for exlogset, with their column counts.
const std::string& moveInsertHead();
const std::string& setInsertHead();
int moveInsertColumns();
int setInsertColumns();
// The UPDATE of every non-key column of a move's or a set's row, and its values.
const std::string& moveUpdate();
std::vector<SqlValue> moveUpdateValues(const WMove& move);
const std::string& setUpdate();
std::vector<SqlValue> setUpdateValues(const WMove& move, const WSet& set, int setnum);

}  // namespace logsql

// A logged move from an exlog row of logsql's move columns (exercise id first, not read here),
// holding `ex`. Note mode 1 reads a short note from column 30, 2 or more the full note, 0 or
// below none; with `links` the next column is the links text.
std::shared_ptr<WMove> wmoveFromExlogRow(const SqlStatement& row, std::shared_ptr<KVEx> ex,
                                         int noteMode, int links);
