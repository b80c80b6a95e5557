#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/RecordLists.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/data/SqlValue.h"
#include "Platform/foundation/Time.h"

class DatedVals;
class ELDay;
class Exercise;
struct ExLogDayChange;
class ExerciseHdr;
class ExerciseStore;
class HrValue;
class KVEx;
class LogDay;
class MeasurementStore;
class Muscles;
class SqlConnection;
class UserDb;
class WMove;

// The exercise log of the user file: sessions (wklog), their moves (exlog) and sets (exlogset),
// written, read, queried and totalled.
class LogStore {
  public:
    LogStore(UserDb& db, const Muscles& muscles, ExerciseStore& exercises,
             MeasurementStore& measurements);
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    // Removes the session headers that have no logged move left.
    bool exlogDeleteStrayWkLogs();
    // ---- Heart-rate ranges text of a session: ranges cut at gaps over 15 s, each written as
    // "<stored start>`<first value>`<compact text of the range>", ranges separated by spaces.
    static std::string exlogEncodeHrRanges(const std::vector<HrValue>& vals);
    // Appends the samples of every well-formed range; malformed ranges are skipped.
    static void exlogDecodeHrRangesStr(const std::string& text, std::vector<HrValue>& result);

    // ---- Exercise log: writing sessions (wklog), moves (exlog) and sets (exlogset). Every
    // change of moves or sets marks the file for the comparison upload ("cmpexout" = "1").
    // A write that fails stops there and returns NO: in its own transaction it rolls back, so
    // none of its rows are kept; inside a caller's transaction the caller rolls back.
    // Moves go in as they are numbered; sets are numbered by their position from 1.
    bool exlogInsertMoveHdrs(const std::vector<std::shared_ptr<WMove>>& moves);
    bool exlogUpdateMoveHdrs(const std::vector<std::shared_ptr<WMove>>& moves);
    // Moves numbered 0 or below keep their sets out of the log.
    bool exlogInsertSetsInMoves(const std::vector<std::shared_ptr<WMove>>& moves);
    // Rewrites stored sets in place; a change of the number of sets needs a replace.
    bool exlogUpdateSetsInMoves(const std::vector<std::shared_ptr<WMove>>& moves);
    bool exlogELMoveReplaceSets(const std::shared_ptr<WMove>& move);
    bool exlogELMoveInsert(const std::shared_ptr<WMove>& move);
    bool exlogELMovesUpdate(const std::vector<std::shared_ptr<WMove>>& moves);
    bool exlogELMovesInsert(const std::vector<std::shared_ptr<WMove>>& moves);
    // These two join the caller's transaction and leave "cmpexout" alone.
    bool exlogELSetsDeleteForDate(fnd::AbsTime date, int moveNum);
    bool exlogELDayHdrDelete(fnd::AbsTime date);
    // Removes the move with its sets, and the whole session when it was its last move.
    enum class MoveDeleted { Failed, Move, Session };
    MoveDeleted exlogELMoveDelete(int moveNum, fnd::AbsTime date);
    bool exlogELDayDelete(fnd::AbsTime date);
    // Empties the whole log.
    bool exlogDelete();

    // ---- Exercise log: whole sessions. The header row (wklog) carries the heart-rate ranges
    // text and the GPS track bytes; a day without a device uid gets this device's.
    bool exlogELDayInsertSets(const ELDay& day);
    bool exlogELDayReplaceSets(const ELDay& day);
    bool exlogELDayInsertHdr(ELDay& day);
    bool exlogELDayReplaceHdr(ELDay& day);
    // Aligns the supersets, numbers the moves 1, 2, 3 ... and stores the session, reckoned (in
    // memory too), over what its key held.
    bool exlogELDayReplace(ELDay& day);
    // The same, and in the same transaction removes the session stored at `oldDate`, from
    // which the day was moved; either both happen or neither.
    bool exlogELDayReplaceMovedFrom(ELDay& day, fnd::AbsTime oldDate);
    // Stores the moves' new order (moves numbered 0 are passed over) and renumbers the records
    // once stored; a failure keeps the old order and numbers and answers NO.
    bool exlogELDayReorderMoves(ELDay& day);

    // ---- Edits of a logged session, one for each action of the log. Each is one transaction
    // that also writes the session's figures as the reckoning finds them again from what is then
    // stored, so a failure anywhere keeps none of the change. NO when a write failed.
    // One action's change of the session `day`, its moves named as they are in it; the day in
    // memory takes the figures stored. Moves inserted that the day lists take the numbers of
    // their places among its performed moves (in memory too), so the stored moves stay numbered
    // 1, 2, 3 ... A failure also keeps the moves' numbers in memory as they were.
    bool exlogSaveDayChange(ELDay& day, const ExLogDayChange& change);
    // Reckons the stored session at the key again (after the body data of its date changed)
    // and writes the figures that differ. NO when it is not stored or a write failed.
    bool exlogELDayReckon(fnd::AbsTime key);
    // Reckons again every stored session dated from `from` to `to` (0 open on that side), as
    // one change: after the body data of those dates changed. One pass: the sessions, their
    // moves, sets and body data are read by a query each. NO when a write failed.
    bool exlogReckonDated(fnd::AbsTime from, fnd::AbsTime to);

    // ---- The reckoning of a session, as the writes above store it, for a copy a screen shows;
    // nothing is written. Where the owner's gender and age come from when no measurement
    // tells them (the application's profile of the open user file).
    void exlogSetProfile(std::function<SessionReckoning::Profile()> profile);
    // Brings the stored figures to the profile as it now is: the file keeps the profile its
    // figures were reckoned with, and when the profile changed since in a way the reckoning reads
    // (the gender; the age while no birthday is stored), every stored session is reckoned with
    // it, the profile kept with them, as one change. Called by each write of the profile and when
    // the file opens, so a profile changed while the file was closed is caught up. A file that
    // kept none takes the profile as it is. NO when a write failed: the file is as it was.
    bool exlogReckonProfile();
    SessionReckoning::Person exlogPersonOnDate(double date);
    // Reckons the copy (SessionReckoning::reckon) with the person of its date; the calories of
    // its rest.
    double exlogReckonCopy(
        ELDay& day, SessionReckoning::Counted counted = SessionReckoning::Counted::Performed);
    // The MET calories of `seconds` of the move at that speed for the person on the date.
    double exlogMoveCalories(WMove& move, int32_t seconds, double speedKmH, double date);

    // ---- Whole imports and pages.
    // An import merged into the log as one change: the sessions `merge` writes through the
    // stores, with the exercises they bring, are kept whole, or not at all when it answers NO
    // or a write fails.
    bool exlogImport(const std::function<bool()>& merge);
    // Runs many reads (a page of sessions) under one lock of the file, which each would take
    // and drop otherwise; inside a caller's transaction they share that one.
    void exlogReadTogether(const std::function<void()>& reads);

    // ---- Reading a logged session whole. Exercises are looked up in the buffer (when given)
    // and loaded into it once; a move of an unknown exercise has none.
    std::shared_ptr<ELDay> exlogELDay(fnd::AbsTime date, ExerciseBuffer* bufExs);
    // Cardio moves only.
    std::shared_ptr<ELDay> exlogELCarDay(fnd::AbsTime date, ExerciseBuffer* bufExs);
    // Type -1 reads every move, another type only the moves of exercises of that type.
    std::shared_ptr<ELDay> exlogELDay(fnd::AbsTime date, int exTypes, ExerciseBuffer* bufExs);

    // ---- Exercise-type flags (weights, stretch, cardio, plyo) of log list days, listed
    // oldest or newest first; flags already set stay set.
    void exlogDayFlags(const std::vector<std::shared_ptr<LogDay>>& days);
    // The name of each listed session's first move, which names a session without a title.
    void exlogDayFirstMoves(const std::vector<std::shared_ptr<LogDay>>& days);

    // ---- Set colour keys (colours 1 to 7), each valid from the day it was set until the
    // colour's next key. Days are local midnights; a date of 0 stands for today.
    // Seven records, colour c at index c - 1: `tag` c, `date` the day the valid key was set
    // (0 none), `name` the key ("" none); with `findNextChange` value 0 is the day of the
    // colour's next key and value 1 the CRC-32 of its text (both 0 when there is none).
    std::vector<DatedVals> exlogSetColorKeysForDate(fnd::AbsTime date, bool findNextChange);
    // Stores the keys edited on a day: seven texts and the seven records read for that day
    // with the next changes. Runs in one transaction, so a failure leaves the day's keys as
    // they were. NO for lists of another length or a failed statement.
    bool exlogSetColorSaveNewKeys(const std::vector<std::string>& keys,
                                  const std::vector<DatedVals>& datedKeys, fnd::AbsTime date);
    // The days holding a key, oldest first, from the day of `from` to the day of `to` (both
    // included; 0 leaves that end open).
    std::vector<fnd::AbsTime> exlogSetColorKeysDatesFromDate(fnd::AbsTime from, fnd::AbsTime to);

    // ---- Exercise log totals over [from, to), whole numbers (fractions dropped). A month
    // below 1 stands for the whole year.
    // Session time (s) and calories, and the time and calories of cardio moves.
    double exlogTtlTmFromDate(fnd::AbsTime from, fnd::AbsTime to);
    double exlogTtlCalFromDate(fnd::AbsTime from, fnd::AbsTime to);
    double exlogCarTmFromDate(fnd::AbsTime from, fnd::AbsTime to);
    double exlogCarCalFromDate(fnd::AbsTime from, fnd::AbsTime to);
    double exlogTtlTmForYear(std::int64_t year, std::int64_t month);
    double exlogTtlCalForYear(std::int64_t year, std::int64_t month);
    double exlogCarTmForYear(std::int64_t year, std::int64_t month);
    double exlogCarCalForYear(std::int64_t year, std::int64_t month);
    // One record per day with sessions: `date` its local midnight, value 1 its calories.
    std::vector<DatedVals> exlogCalBurnFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // Eight entries: entry k counts the calendar weeks with k sessions (a week with more than
    // seven counts in entry 7).
    std::vector<int> exlogWksPerWeekFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // Over the month (the year when month < 1), widened to whole weeks with `expandWeeks`.
    std::vector<int> exlogWksPerWeekForYear(std::int32_t year, std::int32_t month,
                                            bool expandWeeks);
    // Session headers, oldest first, with the weight lifted (kg) and the cardio time and
    // calories of their moves.
    std::vector<std::shared_ptr<ELDay>> exlogELDayHdrsFromDate(fnd::AbsTime from, fnd::AbsTime to);
    std::vector<std::shared_ptr<ELDay>> exlogELDayHdrsForYear(std::int64_t year);

    // ---- Exercise log queries. A range is [from, to) of session keys; from = to = 0 selects
    // nothing. Dates are absolute times, oldest first unless said.
    std::vector<fnd::AbsTime> exlogELMoveDatesFromDate(fnd::AbsTime from, fnd::AbsTime to);
    std::vector<fnd::AbsTime> exlogELMoveDatesForYear(std::int64_t year);
    // Sessions with a move linked to the service domain.
    std::vector<fnd::AbsTime> exlogELMoveDatesForDomain(const std::string& domain,
                                                        fnd::AbsTime from, fnd::AbsTime to);
    // Session headers (wklog) of the range.
    std::vector<fnd::AbsTime> exlogELDatesFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // Sessions with a cardio move.
    std::vector<fnd::AbsTime> exlogELCarDatesFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // The first session key of the log; 0 for an empty log.
    fnd::AbsTime exlogFirstDate();
    // Exercises logged in the range by name, each with its first and last session and its
    // number of sessions in `tmStart`, `tmEnd` and `tag`.
    ExerciseHdrList exlogExHdrsFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // A month below 1 stands for the whole year.
    ExerciseHdrList exlogExHdrsForYear(std::int64_t year, std::int64_t month);
    // Muscle id below 1: cardio exercises; else weights exercises linked to the muscle or one
    // below it, by level-0 links with `more`, by target links without. `tag` is the number of
    // sessions in the range.
    ExerciseHdrList exlogExHdrsForMs(int msIdn, fnd::AbsTime from, fnd::AbsTime to, bool more);
    int exlogDaysForMs(int msIdn, fnd::AbsTime from, fnd::AbsTime to, bool more);
    // " FROM ... WHERE ..." of the two above over exlog el, exercise ex and exms em.
    BoundSql sqlFromWhere_exsForMs(int msIdn, fnd::AbsTime from, fnd::AbsTime to, bool more);
    // Moves of one exercise (each holding `ex`): headers by date, or with short notes and sets
    // by date and move number.
    WMoveList exlogELMoveHdrsForEx(const std::shared_ptr<KVEx>& ex, fnd::AbsTime from,
                                   fnd::AbsTime to);
    WMoveList exlogELMoveHdrsForEx(const std::shared_ptr<KVEx>& ex, std::int32_t year);
    WMoveList exlogELMovesForEx(const std::shared_ptr<KVEx>& ex, fnd::AbsTime from,
                                fnd::AbsTime to);
    WMoveList exlogELMovesForEx(const std::shared_ptr<KVEx>& ex, std::int32_t year);
    // The `count` latest moves before the date (0: the end of today), newest session first;
    // null for a count of 0.
    std::optional<WMoveList> exlogELMovesForExLastN(const std::shared_ptr<KVEx>& ex,
                                                    std::int64_t count, fnd::AbsTime before);
    // Loads the sets of moves of one exercise, listed by date either way, in one query.
    void setsForConsecutiveSameExMoves(const WMoveList& moves);
    // The exercise's latest distinct notes, newest first, at most 12.
    std::vector<DatedVals> exlogNotesForEx(int exIdn);

    // ---- Exercise log lookups. A session key is local midnight plus (n - 1) hours for
    // session n (1 to 4); a day runs from local midnight to the next one.
    // Whether the session holds a move (of the exercise unless `exIdn` is 0).
    bool exlogExistsForDate(fnd::AbsTime date, int exIdn);
    // Sessions in the whole log.
    int exlogSessionCount();
    int exlogSessionsForDay(fnd::AbsTime day);
    // The first session number of the day without a move; 0 when all four are taken.
    int exlogUnusedSessionNumForDay(fnd::AbsTime day);
    // The routine-day uid of the session; 0 when none.
    int wklogWdUidForDate(fnd::AbsTime date);
    // The latest session with the exercise in (or out of) a superset, of the routine day unless
    // `wduid` is 0, before the limit unless it is 0; 0 when none.
    fnd::AbsTime exlogLastDateForEx(const KVEx& ex, bool inSupSet, int wduid, fnd::AbsTime before);
    // The move header of the latest session where the statistic's column is not 0; null when
    // none or the code names no column.
    std::shared_ptr<WMove> exlogLastStat(int code, const std::shared_ptr<KVEx>& ex);
    // The move's note ("" for none); null when there is no such move.
    std::optional<std::string> exlogNoteForDate(fnd::AbsTime date, int moveNum);
    // The "wgt" or "dst" unit of the latest move of the exercise type; -1 when none.
    int exlogUnit(const std::string& prefix, int exType);
    int exlogWgtUnitForExType(int exType);
    int exlogDistUnitForExType(int exType);

    // ---- Year report: the log of one calendar year as tab-separated UTF-8 text (byte order
    // mark, header line, one line per set of a weights move and per cardio move) in the
    // current locale. Nothing is written when the log cannot be read.
    void exlogReportForYear(std::int64_t year, std::ostream& out);

    // Multiplies the logged set weights of a fixed list of built-in exercises by `factor`, for
    // their moves up to `toDate`, and recomputes those moves' maximum, total and heaviest weight.
    // One transaction per exercise; NO when a write failed.
    bool tmpExLogDmbX(double factor, fnd::AbsTime toDate);

  private:
    // ---- Exercise log helpers
    // Marks the file for the comparison upload.
    bool markLogChanged();
    // Runs the writes and then the reckoning of the session at the key, in one transaction. A
    // session the writes removed has nothing left to reckon. The stored session reckoned.
    std::shared_ptr<ELDay> editSession(fnd::AbsTime key, const std::function<bool()>& writes);
    // The writes of a day's change, in its order.
    bool writeDayChange(ELDay& day, const ExLogDayChange& change);
    // Writes the figures of the stored session that its reckoning changes.
    bool writeReckoned(ELDay& stored);
    bool writeReckoned(ELDay& stored, const SessionReckoning::Person& person);
    // The pass of exlogReckonDated over the stored keys from `from` to `to`, in the caller's
    // transaction.
    bool reckonStored(std::int64_t from, std::int64_t to);
    // The stored sessions with moves from key `from` to key `to`, as exlogELDay reads them but
    // for their device, heart rate and track, by one query for each table.
    std::vector<std::shared_ptr<ELDay>> storedSessions(std::int64_t from, std::int64_t to);
    SessionReckoning::Profile profile() const;
    // What the log goes on showing is what the file holds: the day in memory takes the stored
    // session's figures, its moves by their numbers.
    static void takeStoredFigures(ELDay& day, const ELDay& stored);
    std::shared_ptr<Exercise> exerciseFromBuffer(int exIdn, ExerciseBuffer* bufExs);

    UserDb& userDb_;
    SqlConnection& db_;
    const Muscles& muscles_;
    ExerciseStore& exercises_;
    MeasurementStore& measurements_;
    std::function<SessionReckoning::Profile()> profile_;
};
