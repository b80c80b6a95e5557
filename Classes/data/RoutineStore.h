#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/data/CachedList.h"
#include "Classes/data/RecordLists.h"
#include "Classes/data/SqlValue.h"
#include "Classes/entities/KVWkFilter.h"
#include "Platform/foundation/Time.h"

class CDay;
class ExerciseStore;
struct ExLogDayChange;
class ExWk;
class FavouriteStore;
class Schedule;
class SqlConnection;
class SqlStatement;
class UserDb;
class WMove;
class Workout;
class WSet;

// The routines of the user file with their edit copy and the schedule; the routine headers are
// the model's cache.
class RoutineStore {
  public:
    RoutineStore(UserDb& db, ExerciseStore& exercises, FavouriteStore& favourites,
                 WorkoutList& wkHeaders);
    RoutineStore(const RoutineStore&) = delete;
    RoutineStore& operator=(const RoutineStore&) = delete;

    // ---- Routine headers: a cache of the current file's routines in `ordno` order. A header's
    // days are absent or empty until loaded (`wkLoadForIds`) or stored by a commit.
    // The columns every routine header read selects, in the order wkHdrReadFromStatement reads.
    static const char* const kWkHeaderColumns;
    void loadWkHeaders();
    static void wkHdrReadFromStatement(Workout& hdr, const SqlStatement& statement);
    const WorkoutList& wkHeaders() const { return wkHeaders_; }
    std::shared_ptr<Workout> wkHdrByIdn(int idn) const;
    int wkCountCustom() const;
    int wkCountCustomInDb();
    void wkHdrClearDays();
    // Appends the matching headers in cache order, each with the time it was last trained.
    void wkListFiltered(const KVWkFilter& filter, WorkoutList& to);
    // Every custom routine, as wkListFiltered gives it.
    WorkoutList wkListCustom();
    // The routine list: the headers the filter lets pass by name (plain byte order, upper case
    // first), each with the time it was last trained. Kept until routines, logs or exercises
    // (their types decide the type filter) change, the headers are read again or another filter
    // is asked for. The reads count lets a screen tell that the list it showed is gone.
    const WorkoutList& wkList(const KVWkFilter& filter);
    std::uint64_t wkListReads() const { return wkList_.reads; }
    void wkTmLastLoggedForCDays(const std::vector<std::shared_ptr<CDay>>& days);
    std::vector<fnd::AbsTime> wkLogDatesForCDayUid(int uid);
    // Only days already loaded into the cache are found.
    std::shared_ptr<CDay> wkDayByUidCached(int uid) const;
    void wkListForEx(int exIdn, std::vector<std::shared_ptr<ExWk>>& outCustom,
                     std::vector<std::shared_ptr<ExWk>>& outBundled);

    // ---- Routine store. `tmp` (or `temp`) works on the edit copy ("edt_" tables) instead of
    // the routine tables. Writes answer NO when a statement failed; the owner of the transaction
    // has then rolled everything back.
    void wkLoadBody(Workout& wk, bool temp);
    // Loads days, moves, exercises and sets into the cached headers that have none yet.
    void wkLoadForIds(const std::vector<int>& ids);
    // A new record with days, moves, exercises, sets and favourite links; null when unknown.
    std::shared_ptr<Workout> wkByIdn(int idn);
    std::shared_ptr<Workout> wkHdrByUid(int uid);
    int wkIdnByDayUid(int uid);
    std::vector<int> wkIdsForDaysUids(const std::vector<int>& uids);
    // Inserts the whole routine; the moves of every day are renumbered 1..n, also in memory.
    bool wkSave(Workout& wk, bool tmp = false);
    bool wkDelete(int idn, bool tmp);
    // Also removes the routine's favourite links, schedule entries and cached header.
    bool wkDelete(const Workout& wk);
    // The routine's rows with its favourite links and schedule entries; the cache stays.
    bool wkDeleteRows(const Workout& wk);
    // One below the smaller of 0 and the smallest id in the table.
    int wkNewCustIdn();
    bool wkSaveDaysFromInd(Workout& wk, bool tmp, int fromInd, int toInd);
    // `moveInd` -1 inserts every move of the day.
    bool wkInsertMovesForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkInsertSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkInsertSetsForDayInd(Workout& wk, bool tmp, int dayInd);
    bool wkInsertMovesAndSetsForDayInd(Workout& wk, bool tmp, int dayInd);
    static void wkMovesReadFromStatement(SqlStatement& statement, const std::vector<Workout*>& wks);
    static void wkSetsReadFromStatement(SqlStatement& statement, const std::vector<Workout*>& wks);

    // ---- Routine edit copy: one routine at a time, kept across runs until committed or
    // dropped. Day and move indices are positions in the record, which the caller changes
    // before the call unless an operation says otherwise.
    // A failed start leaves the record without superset header moves, as it was.
    bool wkTmpBegin(Workout& wk);
    bool wkTmpExists(int idn);
    std::shared_ptr<Workout> wkTmpByIdn(int idn);
    bool wkTmpSave(Workout& wk);
    bool wkTmpDelete();
    // Stores the record as the routine (a new one gets its id, uid and day uids here), updates
    // the header cache and empties the copy. A failed commit leaves the record as it was.
    bool wkTmpCommit(Workout& wk);
    bool wkUpdateHdr(Workout& wk, bool tmp);
    bool wkInsertLastDay(Workout& wk, bool tmp);
    // The caller removes the day from the record after this call.
    bool wkDeleteDayInd(Workout& wk, bool tmp, int dayInd, bool renum);
    bool wkUpdateDayHdrInd(Workout& wk, bool tmp, int dayInd);
    bool wkReplaceDayInd(Workout& wk, bool tmp, int dayInd);
    // A stored routine's header and one of its days, rewritten from a log as one change: both or
    // neither.
    bool wkUpdateHdrAndDay(Workout& wk, int dayInd);
    bool wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd);
    // Rewrites existing set rows in place: only for an unchanged number of sets.
    bool wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd);
    bool wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd);
    // What a log screen changed in a routine day it edits (its moves' headers, typed and
    // replaced sets), written in one transaction: all of it or none.
    bool wkSaveDayChange(Workout& wk, bool tmp, int dayInd, const ExLogDayChange& change);
    bool wkInsertLastMoveInDayInd(Workout& wk, bool tmp, int dayInd);
    bool wkReplaceDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    // Removes the move from the record too, and closes the gap in the numbers.
    bool wkDeleteDayIndMoveInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkRenumMovesForDayInd(Workout& wk, bool tmp, int dayInd, int fromInd, int toInd, int delta,
                               bool restoreNums);
    // Numbers the moves of one or two days 1..n in record order.
    bool wkRenumMovesForDayInd1(Workout& wk, bool tmp, int dayInd1, int dayInd2);
    // Moves `count` moves (record and rows) to another place of the same or another day.
    bool wkFromDayInd(Workout& wk, bool tmp, int fromDayInd, int fromMoveInd, int count,
                      int toDayInd, int toMoveInd);

    // On the copy of a user file that becomes a routine file: runs the clearing script, makes
    // the one day sent day 1 unless `allDays`, checks that no private row is left and compacts
    // the file. NO when any of it failed.
    bool wkExportTrimCopy(const std::string& script, bool allDays);

    // ---- Schedule of the user file: its days are stored Sunday-first.
    // Null when none; the scheduled routines' days are loaded into the header cache.
    std::shared_ptr<Schedule> schLoad();
    void schLoadDates(Schedule& sch);
    // Replaces the stored schedule; days without a uid get one, also in the record.
    bool schSave(Schedule& sch);
    bool schDelete();
    // Empties every session slot whose routine day no longer exists.
    bool schUnlinkDeletedWkDays();

    // ---- Where new record uids come from: `KVUtils::uidForDevice` with the device uid unless
    // replaced (tests replay known uids).
    using UidSource = std::function<std::int32_t(std::string_view subject)>;
    void setUidSource(UidSource source) { uidSource_ = std::move(source); }

  private:
    // ==== Routines, schedules and favourites
    using SqlFields = std::vector<std::pair<const char*, SqlValue>>;
    static std::int64_t storedTime(fnd::AbsTime t);
    static std::vector<SqlValue> sqlValues(const SqlFields& fields);
    // "column=?, ..." of the fields, whose values sqlValues gives in the same order.
    static std::string sqlAssignments(const SqlFields& fields);
    static SqlFields wkHeaderFields(const Workout& wk);
    static SqlFields wkDayFields(const CDay& day);
    static SqlFields wkMoveFields(const WMove& move);
    static SqlFields wkSetFields(const WSet& set);
    bool wkUsesExType(const Workout& wk, int exType);
    void wkSetTmLast(const WorkoutList& wks);
    void wkLoadExercises(const std::vector<Workout*>& wks, bool reportFailure);
    static void wkAppendSetRows(const Workout& wk, int dayInd, const WMove& move,
                                std::vector<std::vector<SqlValue>>& rows);
    bool wkInsertSetRows(bool tmp, std::vector<std::vector<SqlValue>> rows);
    bool wkRestoreParkedNums(const Workout& wk, bool tmp);
    int wkNextOrdno(const Workout& wk) const;
    bool wkTmpCommitRecord(Workout& wk);
    std::int32_t newUid(std::string_view subject);
    std::int32_t schNewDayUid(const Schedule& sch);
    bool schWrite(Schedule& sch);

    UserDb& userDb_;
    SqlConnection& db_;
    ExerciseStore& exercises_;
    FavouriteStore& favourites_;
    WorkoutList& wkHeaders_;
    CachedList<WorkoutList> wkList_;
    KVWkFilter wkListFilter_;
    UidSource uidSource_;
};
