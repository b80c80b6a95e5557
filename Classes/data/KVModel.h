#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVPendingSql.h"
#include "Classes/data/OrmHistory.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlValue.h"
#include "Classes/entities/DatedVals.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/TimeRange.h"
#include "Platform/foundation/Time.h"

class Exercise;
class ExerciseHdr;
class ExMs;
class ExMvi;
class ExPic;
class IdNameTag;
class KVExFilter;
class KVModelDelegate;
class MetItem;
struct MsrGoalStruct;
struct sqlite3;
class DatedVals;
class ELDay;
class LogDay;
class HrValue;
class KVEx;
class WMove;
// ---- Notes
class IdNameTag;
class NotePic;
class Msr;
class MsrPic;
// ---- Routines, schedules, favourites and notes
class CDay;
class ExFav;
class ExFavGrp;
class ExWk;
class KVWkFilter;
class Schedule;
class WkFav;
class WkFavGrp;
class WMove;
class WSet;
class Workout;

// The single data-access object: the current user file's database, the read-only resource
// databases, the caches screens read without a query and the queue of deferred statements.
// Main thread only.
class KVModel {
  public:
    KVModel(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
            std::string resPath);
    ~KVModel();
    KVModel(const KVModel&) = delete;
    KVModel& operator=(const KVModel&) = delete;

    // ---- Accessors
    const std::shared_ptr<const KVFileInfo>& fileInfo() const { return fileInfo_; }
    const std::string& pathDbStr() const { return pathDbStr_; }
    const std::string& pathRes() const { return pathRes_; }
    int deviceUid() const { return deviceUid_; }
    sqlite3* db() const { return db_.get(); }
    const Muscles& muscles() const { return muscles_; }
    // Not owned.
    KVModelDelegate* delegate() const { return delegate_; }
    void setDelegate(KVModelDelegate* delegate) { delegate_ = delegate; }
    bool lockWk() const { return lockWk_; }
    bool lockMs() const { return lockMs_; }
    // Today's local midnight, weekday (1 Sunday .. 7 Saturday) and year.
    fnd::AbsTime tdDate() const { return tdDate_; }
    std::int64_t tdWeekDay() const { return tdWeekDay_; }
    std::int64_t tdYear() const { return tdYear_; }

    // Reads the host's time zone again, then answers YES when the local day or the zone changed
    // since the last call (or on the first call).
    bool refreshCurrentDateIfNeeded();

    // Steps run after the user database opened, in the order of their bits.
    enum OpenOption : int {
        OpenUpgrade = 1,
        OpenLocalize = 2,
        OpenMuscles = 4,
        OpenWkHeaders = 8,
        OpenExFavGroups = 16,
        OpenWkFavGroups = 32,
        OpenMsrGoals = 64,
        OpenMsrCache = 128,
        OpenAll = 255,
    };

    // ---- Databases
    // (Re)opens the current user file's database, runs the chosen steps, reads the locks and
    // empties the scratch folder. A failed open leaves the handle null and changes nothing else.
    void openUDbWithOptions(int options);
    void openUDb() { openUDbWithOptions(OpenAll); }
    // Makes another user file current and opens its database without running any step; null
    // closes the database and forgets the file. NO, with nothing changed, when the new file's
    // folders cannot be made.
    bool switchToFile(std::shared_ptr<const KVFileInfo> file);
    // Closes the current handle (rolling back a transaction left open and flushing the deferred
    // statements first) and opens the file at the path; an empty path only closes.
    bool switchToDb(const std::string& path);

    // Rebuilds the muscle tree from the muscle table; a table that cannot be read leaves it empty.
    void loadMuscles();

    // ---- One-value queries and statement runners. A failure is logged and gives the default
    // (queries) or NO (writes). The error flag, when given, is 0 only when a row came.
    bool sqlExists(const std::string& sql);
    int sqlInt(const std::string& sql, int def, int* error, sqlite3* db);
    int sqlInt(const std::string& sql, int def, int* error = nullptr);
    double sqlDouble(const std::string& sql, double def, int* error, sqlite3* db);
    double sqlDouble(const std::string& sql, double def, int* error = nullptr);
    // Runs the first statement of the text; texts under 3 characters or starting with "-" are
    // skipped and count as done.
    bool sqlExecStatement(const std::string& sql, sqlite3* db);
    bool sqlExecStatement(const std::string& sql);
    // Runs one statement with the values bound to its parameters in order; the text never
    // holds a value. The current database keeps the compiled statement for the next run.
    template <typename... Values>
    bool exec(const std::string& sql, const Values&... values) {
        SqlStatement statement(db_, sql);
        statement.bindAll(values...);
        return statement.execute();
    }
    bool execList(const std::string& sql, const std::vector<SqlValue>& values);
    // The same on another database.
    template <typename... Values>
    static bool execIn(sqlite3* db, const std::string& sql, const Values&... values) {
        SqlStatement statement(db, sql);
        statement.bindAll(values...);
        return statement.execute();
    }
    // One-value queries with bound values; the default when no row comes.
    template <typename... Values>
    bool queryExists(const std::string& sql, const Values&... values) {
        SqlStatement statement(db_, sql);
        statement.bindAll(values...);
        return statement.step();
    }
    template <typename... Values>
    int queryInt(const std::string& sql, int def, const Values&... values) {
        SqlStatement statement(db_, sql);
        statement.bindAll(values...);
        return statement.step() ? statement.columnInt(0) : def;
    }
    template <typename... Values>
    double queryDouble(const std::string& sql, double def, const Values&... values) {
        SqlStatement statement(db_, sql);
        statement.bindAll(values...);
        return statement.step() ? statement.columnDouble(0) : def;
    }
    // One statement per line that ends with ";", lines joined by one space; comment lines ("-")
    // and blank lines skipped; a failing statement is reported and the others still run, all in
    // one transaction. YES when every statement ran.
    bool sqlExecScript(const std::string& script);

    // ---- Properties of the user file, read through a cache of the current database. A missing
    // row reads as null, a NULL value as the empty text.
    std::optional<std::string> dbPropRead(const std::string& name, sqlite3* db, bool readCache);
    std::optional<std::string> dbPropRead(const std::string& name);
    // Writes (inserting or updating) unless the cache already holds this very value.
    bool dbProp(const std::string& name, const std::string& value, sqlite3* db, bool readCache);
    bool dbProp(const std::string& name, const std::string& value);
    // Deletes the property with the engine's secure delete on, so that its bytes do not stay in
    // the file.
    void dbPropDeleteSecurely(const std::string& name);
    // A missing or non-numeric property reads as 0.
    int dbPropInt(const std::string& name);
    // One-time hints "MSG%d": shown until the user switches them off.
    bool shouldShowMsg(int msg);
    bool setMsg(int msg, bool on);
    // Home-screen tips of type 0 ("ftip") or 1 ("mtip") from the strings database; with
    // `increment` the caller's index cycles through the table first. Null when the strings
    // database cannot be opened.
    std::optional<std::string> tipForType(int type, int& lastTipInd, bool increment);

    // ---- Databases other than the open one, each on a connection of its own for the call.
    // A database SQLite reads whole: the SQLite header, "ok" from the integrity check and, with
    // `userTables`, the tables every user file has.
    static bool dbFileIsSound(const std::filesystem::path& database, bool userTables);
    // Removes a property row from a user file that is not open; NO when the file or the
    // statement failed.
    static bool dbFileDropProp(const std::filesystem::path& database, const std::string& name);
    // The two halves of every "small_main" digest of the file's exercise and measurement
    // pictures; nothing when the file does not open.
    static std::vector<std::string> dbFilePicDigests(const std::filesystem::path& database);
    // The web service's activity table (ua.db3). A statement that does not compile is logged;
    // nothing comes then, as for a missing row.
    struct UaActRow {
        std::int32_t parentIdn;
        bool hasChildren;
        std::int32_t kv;
        std::string name;
        std::string iconLnk;
        std::string mets;
    };
    static std::optional<std::int32_t> uaActIdnForEx(sqlite3* uaDb, std::int32_t exIdn);
    static std::optional<UaActRow> uaActRow(sqlite3* uaDb, std::int32_t idn);

    // ---- Deferred statements, first in first out
    const std::deque<KVPendingSql>& pendingSqls() const { return pendingSqls_; }
    void queuePendingSql(KVPendingSql pending);
    // Runs and removes every queued statement in one transaction, like a script.
    void sqlExecPending();

    // ---- Exercise lists
    using ExerciseHdrList = std::vector<std::shared_ptr<ExerciseHdr>>;
    // Appends the exercises that pass the filter and contain every searched word (case folded),
    // skipping ids already in the array; muscle-filtered lists put target links first.
    void exHdrListFiltered(const KVExFilter& filter, const std::optional<std::string>& nameSearched,
                           ExerciseHdrList& toArray);
    ExerciseHdrList exHdrListByUids(const std::vector<std::int32_t>& uids);
    ExerciseHdrList exHdrListCustom();
    void exHdrListAnimated(ExerciseHdrList& array);
    int exCountCustom();
    // Rows of id, uid, type, tiso, name, price and (with `withTarget`) the link option.
    void exHdrsLoadFromStatement(SqlStatement& statement, bool withTarget, bool unique,
                                 ExerciseHdrList& into);

    // ---- Exercise records. Writes answer NO when a statement failed; the owner of the
    // transaction has then rolled everything back.
    std::shared_ptr<Exercise> exByIdn(int exIdn, bool withCustomInfo);
    void exsLoadMss(const std::vector<std::shared_ptr<Exercise>>& exs);
    void exsLoadMss(const ExerciseHdrList& exs);
    // A new exercise (id 0) gets the next custom id and, unless it has one, a new uid.
    bool exSave(Exercise& ex);
    bool exSaveGoal(const MsrGoalStruct& goal, int exIdn, int stats);
    // Removes the exercise with its log, routine moves, links, goals, pictures and video links.
    bool exDelete(int exIdn);
    // Removes the session headers that have no logged move left.
    bool exlogDeleteStrayWkLogs();

    // ---- Exercise pictures and video links
    enum class PicFile { Jpg, Gif, SmallJpg, SmallPng };
    static std::string picFileName(PicFile kind, int exIdn, int pic);
    std::string exCustPicJpg(int exIdn, int pic) const;
    std::string exCustPicGif(int exIdn, int pic) const;
    // The JPEG when it exists, else the GIF.
    std::string exCustPicFile(int exIdn, int pic) const;
    // The small JPEG when it exists, else the small PNG.
    std::string exCustPicFileSml(int exIdn, int pic) const;
    void exDeletePicFile(int exIdn, int pic);
    // The files of every listed picture and of picture 1; the rows stay.
    void exDeletePicFiles(int exIdn);
    std::vector<std::shared_ptr<ExPic>> exListPics(int exIdn);
    bool exSavePics(int exIdn, const std::vector<std::shared_ptr<ExPic>>& pics);
    bool deleteExPicRecs(int exIdn);
    // One record per picture row: exercise id, digest as name, picture number as tag.
    std::vector<std::shared_ptr<IdNameTag>> exListAllPics();
    std::vector<std::shared_ptr<ExMvi>> exListMvis(int exIdn);
    bool exSaveMvis(int exIdn, const std::vector<std::shared_ptr<ExMvi>>& mvis);
    bool deleteExMviRecs(int exIdn);
    // NO when the source is missing or the target already exists.
    bool copyCustPic(int pic, PicFile kind, int fromExIdn, const std::string& fromDir, int toExIdn,
                     const std::string& toDir);
    // Copies the small picture of a custom exercise's picture, or a built-in exercise's resource
    // picture, into a custom picture slot, replacing what is there.
    bool copySmallPicFile(int pic, bool custom, int fromExIdn, int toExIdn, int toPicNum);

    // ---- MET activity dictionary
    using MetItemList = std::vector<std::shared_ptr<MetItem>>;
    // Activity groups by code; null when the dictionary cannot be opened.
    std::optional<std::vector<std::shared_ptr<IdNameTag>>> exMetGroups();
    // The top-level items of the codes (comma-separated five-digit texts, or "*" for all) in the
    // order given, each with its speed variants; null when the dictionary cannot be opened.
    std::optional<MetItemList> exMetItemsForCodes(const std::string& codes, bool withNames);
    void loadCardioMETItemsIfNeeded();
    // Built-in cardio exercise id (as text) to the MET items of its activities; null until built.
    const std::optional<std::map<std::string, MetItemList>>& cardioMETItems() const {
        return cardioMETItems_;
    }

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
    bool exlogELMoveUpdateHdr(const std::shared_ptr<WMove>& move);
    bool exlogELMoveUpdateSets(const std::shared_ptr<WMove>& move);
    bool exlogELMoveReplaceSets(const std::shared_ptr<WMove>& move);
    bool exlogELMoveUpdate(const std::shared_ptr<WMove>& move);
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
    bool exlogELDayUpdateMoveHdrs(const ELDay& day);
    bool exlogELDayUpdateSets(const ELDay& day);
    bool exlogELDayInsertSets(const ELDay& day);
    bool exlogELDayReplaceSets(const ELDay& day);
    bool exlogELDayInsertHdr(ELDay& day);
    bool exlogELDayReplaceHdr(ELDay& day);
    // Aligns the supersets, numbers the moves 1, 2, 3 ... and stores the session over what its
    // key held.
    bool exlogELDayReplace(ELDay& day);
    // The same, and in the same transaction removes the session stored at `oldDate`, from
    // which the day was moved; either both happen or neither.
    bool exlogELDayReplaceMovedFrom(ELDay& day, fnd::AbsTime oldDate);
    // Stores the moves' new order (moves numbered 0 are passed over) and renumbers the records
    // once stored; a failure keeps the old order and numbers and answers NO.
    bool exlogELDayReorderMoves(ELDay& day);

    // ---- Reading a logged session whole. Exercises are looked up in the buffer (when given)
    // and loaded into it once; a move of an unknown exercise has none.
    using ExerciseBuffer = std::vector<std::shared_ptr<Exercise>>;
    std::shared_ptr<ELDay> exlogELDay(fnd::AbsTime date, ExerciseBuffer* bufExs);
    // Cardio moves only.
    std::shared_ptr<ELDay> exlogELCarDay(fnd::AbsTime date, ExerciseBuffer* bufExs);
    // Type -1 reads every move, another type only the moves of exercises of that type.
    std::shared_ptr<ELDay> exlogELDay(fnd::AbsTime date, int exTypes, ExerciseBuffer* bufExs);

    // ---- Exercise-type flags (weights, stretch, cardio, plyo) of log list days, listed
    // oldest or newest first; flags already set stay set.
    void exlogDayFlags(const std::vector<std::shared_ptr<LogDay>>& days);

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
    using WMoveList = std::vector<std::shared_ptr<WMove>>;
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

    // ---- Comparison statistics of other users: "kvteam.db3" in the documents folder, refilled
    // from the downloaded files in its "kvteam" folder. Genders are 0 or 1 and age buckets 0 to
    // 39; anything else has no data. Queries while the database is closed give empty results.
    sqlite3* dbTeam() const { return dbTeam_.get(); }
    // Opens the comparison database (copying it from the resources when missing) and refills
    // `teamexsum` from the exercise's file, or `teammsrsum` from the measurement file.
    void cmpOpenDb(int exId);
    void cmpOpenDbMsr();
    // A downloaded statistics file that the refill can read: gzip data of a sensible size.
    static bool cmpFileReadable(const std::filesystem::path& file);
    void cmpCloseDb();
    bool hasGender(int gender, int exId, int var);
    bool hasGender(int gender, int msrVar);
    std::vector<int> cmpGendersForEx(int exId, int var);
    std::vector<int> cmpGendersForMsrVar(int var);
    // The age buckets holding the age that have data of the gender, in bucket order.
    std::vector<int> cmpAgesForEx(int exId, int var, int gender, int age);
    std::vector<int> cmpAgesForMsrVar(int var, int gender, int age);
    // A bucket's ages in years, both included (bucket 39 is every age); 0-999 for another.
    static std::pair<int, int> cmpAgeRange(int bucket);
    // Value -> number of users with it.
    std::map<double, int> cmpValsForEx(int exId, int var, int gender, int team, int ageRange);
    std::map<double, int> cmpValsForMsrVar(int var, int gender, int team, int ageRange);

    // ---- The user's own statistics for the comparisons, made at each call: exercises logged in
    // the last 91 days (built-in ones only, `exId` 0 for all) and measurements 0 to 20 of the last
    // 365 days, each statistic as minimum~maximum~average. Null when the handle is null; the empty
    // text when the query fails. `validate` drops exercises logged once and pulls values more
    // than a third away from the average to it.
    std::optional<std::string> cmpExOut(sqlite3* db, int exId, bool validate, bool round);
    std::optional<std::string> cmpExOut(int exId, bool validate, bool round);
    std::optional<std::string> cmpMsrOut(sqlite3* db, bool validate, bool round);
    std::optional<std::string> cmpMsrOutValidate(bool validate, bool round);

    // ==== Routines, schedules, favourites and copies between user files

    // ---- Routine headers: a cache of the current file's routines in `ordno` order. A header's
    // days are absent or empty until loaded (`wkLoadForIds`) or stored by a commit.
    using WorkoutList = std::vector<std::shared_ptr<Workout>>;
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
    void wkTmLastLoggedForCDays(const std::vector<std::shared_ptr<CDay>>& days);
    std::vector<fnd::AbsTime> wkLogDatesForCDayUid(int uid);
    // Only days already loaded into the cache are found.
    std::shared_ptr<CDay> wkDayByUidCached(int uid) const;
    void wkListForEx(int exIdn, std::vector<std::shared_ptr<ExWk>>& outCustom,
                     std::vector<std::shared_ptr<ExWk>>& outBundled);
    void wkLoadMetItemForWMove(WMove& move);
    // A day without a code gets 2052 (general weight training).
    void wkLoadMetItemForCDay(CDay& day);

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
    bool wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd);
    // Rewrites existing set rows in place: only for an unchanged number of sets.
    bool wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd);
    bool wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd);
    bool wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd);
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

    // ---- Favourites of exercises and routines. Group 0 ("favsUnsorted") is built in and heads
    // every cached list. Links name their group by id; the group record is looked up here, so a
    // link outlives any reload of the cache (null once its group is gone).
    const std::vector<std::shared_ptr<ExFavGrp>>& exFavGroups() const { return exFavGroups_; }
    const std::vector<std::shared_ptr<WkFavGrp>>& wkFavGroups() const { return wkFavGroups_; }
    void exFavGrpLoad();
    void wkFavGrpLoad();
    std::shared_ptr<ExFavGrp> exFavGrpById(std::int32_t idn) const;
    std::shared_ptr<WkFavGrp> wkFavGrpById(std::int32_t idn) const;
    // Stores the edited group list (list order is the display order) and reloads the cache.
    bool exFavGrpApplyChanges(const std::vector<std::shared_ptr<ExFavGrp>>& groups);
    bool wkFavGrpApplyChanges(const std::vector<std::shared_ptr<WkFavGrp>>& groups);
    // Stores one new group; the caller reloads the cache.
    bool exFavGrpInsert(const ExFavGrp& group, int position);
    bool wkFavGrpInsert(const WkFavGrp& group, int position);
    void exLoadFavs(Exercise& ex);
    void wkLoadFavs(Workout& wk);
    // Links at position -1 go to the end of their group and learn their position.
    bool exSaveFavs(Exercise& ex);
    bool wkSaveFavs(Workout& wk);
    bool exIsFavorite(std::int32_t exIdn, std::int32_t groupIdn);
    bool wkIsFavorite(std::int32_t wkIdn, std::int32_t groupIdn);
    bool exAddToFavorites(std::int32_t exIdn, std::int32_t groupIdn);
    bool wkAddToFavorites(std::int32_t wkIdn, std::int32_t groupIdn);
    bool exRemoveFromFavorites(std::int32_t exIdn, std::int32_t groupIdn);
    bool wkRemoveFromFavorites(std::int32_t wkIdn, std::int32_t groupIdn);
    // Rewrites the group's members in list order, positions 0, 1, 2 ...
    bool exFavGrpSaveExHdrs(std::int32_t groupIdn,
                            const std::vector<std::shared_ptr<ExerciseHdr>>& hdrs);
    bool wkFavGrpSaveWkHdrs(std::int32_t groupIdn, const WorkoutList& hdrs);
    // Every member of some group, once, with all its links.
    std::vector<std::shared_ptr<ExerciseHdr>> exHdrListFavs();
    WorkoutList wkHdrListFavs();
    int exCountFavs();

    // ---- Copies into another user file; the current file is the source again afterwards.
    // The exercise's id in the target, 0 when nothing was copied.
    int copyEx(Exercise& ex, const std::shared_ptr<const KVFileInfo>& dst,
               const std::vector<std::shared_ptr<ExerciseHdr>>& dstExHeaders);
    // A null routine copies the file's first one. The routine's id in the target, 0 when
    // nothing was copied.
    int copyWk(const std::shared_ptr<Workout>& wk, const std::shared_ptr<const KVFileInfo>& dst);

    // ==== Notes of the home screen, each with an optional picture "gn<id>.jpg".
    // Newest first; with `maxChars` 1 or more the texts are trimmed and cut to that length.
    std::vector<std::shared_ptr<NotePic>> notesMaxChars(int maxChars);
    std::optional<std::string> noteForId(int noteId);
    // Sets the note's date, and the id of a new note.
    bool noteSave(NotePic& note);
    bool noteDelete(int noteId);
    void notePicFileDelete(int noteId);
    std::string notePicFile(int noteId) const;
    // The notes with a picture: id and digest.
    std::vector<std::shared_ptr<IdNameTag>> noteListAllPics();
    // Multiplies the logged set weights of a fixed list of built-in exercises by `factor`, for
    // their moves up to `toDate`, and recomputes those moves' maximum, total and heaviest weight.
    // One transaction per exercise; NO when a write failed.
    bool tmpExLogDmbX(double factor, fnd::AbsTime toDate);

    // ---- Measurement values. Profile values are dated 1.0; a dated value of 0 counts as none.
    // The cache holds, per id and oldest first, the profile value and every row of the last 30
    // days and today; readers get copies. Ids of 2000 and above live in the cache only.
    using MsrList = std::vector<std::shared_ptr<Msr>>;
    const std::map<int, std::shared_ptr<MsrList>>& msrCache() const { return msrCache_; }
    // Replaces the cached list of an id (made when missing) with computed values; nothing is
    // written to the table.
    void msrCacheSetList(int idn, MsrList values);
    // From local midnight 30 days back (included) to the next midnight (excluded), by the clock.
    TimeRange msrCacheBounds() const;
    void msrLoadCache();
    std::shared_ptr<Msr> msrLoad(int idn, fnd::AbsTime date, sqlite3* db);
    std::shared_ptr<Msr> msrLoad(int idn, fnd::AbsTime date);
    // Flushes the deferred statements first; YES when a statement ran. An imported value never
    // replaces one entered here, and an equal value writes nothing.
    bool msrSave(const Msr& msr);
    enum MsrSaveInCacheResult { kMsrQueued = 0, kMsrNothingToWrite = 1, kMsrNotCached = 2 };
    // Changes the cache at once and queues the statement.
    int msrSaveInCache(const Msr& msr);
    void msrDelete(const Msr& msr);
    // Drops a queued save of the same value and queues the delete.
    void msrDeleteInCache(const Msr& msr);
    // Values, goals and pictures with their files; the goals in memory stay.
    void msrDeleteAll();
    std::vector<int> msrAllLoggedIds();
    // The newest dated value, from the cache or the table.
    std::shared_ptr<Msr> msrLast(int idn);
    // The latest value dated on or before `date` (any date for 0); 0 when there is none.
    double msrLatest(int idn, fnd::AbsTime date);

    // ---- Measurement logs: oldest first, one record per value with value 1 the value, value 2
    // its units and value 3 its source; values of 0 never enter. A from or to of 0 is open.
    using MsrLog = std::vector<DatedVals>;
    using MsrLogOp = std::function<DatedVals(const DatedVals&, const DatedVals&)>;
    void loadLogsOfMsrFromDb(int idn, MsrLog& outLog, fnd::AbsTime from, fnd::AbsTime to);
    // Stored values, with those of the cache window taken from the cache.
    void loadLogsOfMsr(int idn, MsrLog& outLog, fnd::AbsTime from, fnd::AbsTime to);
    fnd::AbsTime msrlogFirstDateForMsr(int idn);
    // The mean of the body-fat methods, each interpolated between its own values only.
    MsrLog msrlogAvgFatFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // One record per date of either log: the side without a value at a date is interpolated,
    // its first value standing in before it starts and its last value after it ends (0 for an
    // empty log).
    static MsrLog msrlogCombine1(const MsrLog& log1, const MsrLog& log2, const MsrLogOp& op);
    MsrLog msrlogLeanBMFromDate(fnd::AbsTime from, fnd::AbsTime to, const MsrLog& avgFat);
    MsrLog msrlogBFatMFromDate(fnd::AbsTime from, fnd::AbsTime to, const MsrLog& avgFat);
    // Derived ids (105 average fat, 2010 lean and 2011 fat mass) are computed; a left-side id
    // also fills the right side and the average of both when asked.
    void msrlog(int idn, fnd::AbsTime from, fnd::AbsTime to, MsrLog& outLogLeft,
                MsrLog* outLogRight, MsrLog* outLogAvg);
    void msrlogForYear(int idn, std::int64_t year, MsrLog& outLogLeft, MsrLog* outLogRight,
                       MsrLog* outLogAvg);
    // The values of the range (its last day included); else the nearest earlier value (the
    // profile value at worst); else the nearest later one.
    MsrLog msrForExs(int idn, fnd::AbsTime from, fnd::AbsTime to);

    // ---- Measurement goals, one per measurement id, edited in place and saved by id; and the
    // progress pictures with their files "msr%d.jpg" and "msr%ds.jpg".
    static constexpr int kMsrGoalCount = 2102;
    MsrGoalStruct* msrgoalsRef() { return msrgoals_.data(); }
    void msrLoadGoals();
    void msrSaveGoal(int idn);
    int msrPicNextId();
    void msrPicInsert(const MsrPic& pic);
    bool msrPicExists(int picId);
    // Whether a value other than 0 is stored for the measurement at that time.
    bool msrStored(int idn, fnd::AbsTime date);
    void msrPicUpdate(const MsrPic& pic);
    // The row only; the files stay until msrPicFileDelete.
    void msrPicDelete(int picId);
    std::string msrPicFile(int picId) const;
    std::string msrPicFileSml(int picId) const;
    void msrPicFileDelete(int picId);
    // Ordered by date, then order number.
    std::vector<std::shared_ptr<MsrPic>> msrPicsFromDate(int idn, fnd::AbsTime from,
                                                         fnd::AbsTime to);
    std::vector<std::shared_ptr<MsrPic>> msrPicsForYear(int idn, std::int64_t year);
    // Picture id and digest of every picture.
    std::vector<std::shared_ptr<IdNameTag>> msrListAllPics();

    // ---- Body-fat measurement sets: a method's result (18 tape, 100 by hand, 101 to 104
    // skinfolds) with its inputs, gender 0 male and any other female. Copies the caller owns.
    // Every non-zero body-fat value, input and weight saved at exactly that date.
    MsrList msrAllFatMsrsSavedOn(fnd::AbsTime date);
    // The result, its inputs and the weight (last) saved at the date; empty without a result
    // unless `createMissing`, which also fills every gap with an empty record.
    MsrList msrFatMsrsForMethodSavedOn(int method, int gender, fnd::AbsTime date,
                                       bool createMissing);
    // The result and its inputs to prefill an entry: the value at the date, else the latest
    // before it, else the profile value, else an empty record.
    MsrList msrFatMsrsForMethodForDt(int method, int gender, fnd::AbsTime date);

    // ---- Logged one-repetition maximums and move statistics brought in step with the
    // repetitions limit (`kvOrmMaxReps`; the limit last used is the property "1rmmaxrep") and with
    // the body weight. Moves are weighed with the latest weight on or before their session, else
    // the first one after it.
    bool needUpdateOrmReps();
    void setOrmMaxRepsIfNeeded();
    // 0 leaves a side of the range open.
    void recalcBdyWgtExStatsFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // The moves that a body weight of that date weighs: from the previous weight up to the next
    // one (0 for the whole log).
    void recalcBdyWgtExStatsForDate(fnd::AbsTime date);
    void recalcMinMaxExStatsFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // Actual maximums entered per move: date = session time, tag = move number, value 0 = the
    // maximum in kg. Newest first, moves without one after those with one on the same date.
    std::vector<DatedVals> actOrmForEx(int exId, fnd::AbsTime from, int lastN);
    void saveActOrms(const std::vector<DatedVals>& records, int exId);
    bool actOrmExistsForEx(int exId);
    // The exercises with an entered actual maximum somewhere in the log, read in one pass.
    std::set<int> exIdsWithActOrm();
    // The best estimate of each exercise over the `lastDays` days before the day of `toDate`.
    std::map<int, DatedVals> bestOrmForExIds(const std::vector<int>& exIds, fnd::AbsTime toDate,
                                             int lastDays);
    // Every non-zero estimate stored in the windows of sessions from `first` to `last`: a page
    // of many sessions picks each one's best from it in memory, as `bestOrmForExIds` would.
    OrmHistory ormHistory(fnd::AbsTime first, fnd::AbsTime last, int lastDays);

    // ---- Database upgrade. A user database records its schema version in "version"; the
    // upgrade runs the ladder of steps on a copy ("tmp.db3" in the scratch folder) and puts the
    // copy in place of the user's file only when every step has run.
    static constexpr int kDbVersion = 79;
    // "version" through the cache; 1 when missing.
    int dbVersion();
    // Runs the script resource "kvDbUpdateV<n>.txt"; a missing resource runs nothing.
    void executeUpdateScript(int n);
    // The script, then "version" = n.
    void executeScriptedUpdate(int n);
    // Null when the database is current or was upgraded; else the reason, also logged: "File
    // copy", "Db switching" or "Db version is too old".
    std::optional<std::string> updateDbIfNeeded();
    // The text of an upgrade script resource ("<name>.txt"); empty when missing.
    std::string updateScriptText(const std::string& name) const;
    // On the copy of a user file that becomes a routine file: runs the clearing script, makes
    // the one day sent day 1 unless `allDays`, checks that no private row is left and compacts
    // the file. NO when any of it failed.
    bool wkExportTrimCopy(const std::string& script, bool allDays);
    // Steps of the frame that a test can make fail.
    enum class UpgradeStage { CopyToTmp, SwitchToTmp, ReplaceUserFile, SwitchBack };
    void setUpgradeFaultForTesting(std::function<bool(UpgradeStage)> fault) {
        upgradeFault_ = std::move(fault);
    }
    // Code steps of the ladder, each on the current handle.
    void upgRecalcLogMoveStats();
    // NO when a statement failed; the caller's transaction must then not be committed.
    bool upgRenumberLogMoves();
    // Records of the table without a uid get one made with the subject.
    void upgAssignUids(const std::string& table, const std::string& subject);
    void upgRunZoneOffsetScript();
    void upgRepairDaylightSaving();
    // Rounds the schedule-day uids and moves the recent sessions that refer to them along.
    void upgRoundSchDayUids();
    static std::int32_t roundSchDayUid(std::int32_t uid);
    void upgRepairBirthday();
    // Built-in cardio exercises get their MET activity codes.
    void upgWriteMetCodes();
    // Empties "lang" when the stored and the interface language are both `code`, so that the
    // localisation copies that language's names again.
    void upgCheckLang(const std::string& code);

    // ---- Localisation and repair passes
    // The interface language: the string tables' value of "lang".
    static std::string interfaceLanguage();
    // Whether the next full open will upgrade, localise or recompute one-repetition maximums.
    // Reads the file on a read-only handle of its own; NO when that cannot be opened.
    bool needUpdateDb_Lang_OrmReps();
    // Copies the names of built-in muscles, exercises and routines from the strings database
    // when "lang" differs from the interface language. All or nothing: a failure keeps "lang".
    void localizeDbIfNeeded();
    // Clears the routine and log columns an exercise no longer records ("exvalsdrtex", from the
    // log date "exvalsdrtdt" on). YES when a clearing statement ran.
    bool enforceExLogValsIfNeeded();
    // Gives built-in exercises without muscle rows those of the template database.
    void restoreExMsIfNeeded();
    // Fills the empty digests of exercise and measurement pictures: thumbnail digest, "_",
    // picture digest (an empty text for a missing file).
    void calcPicsMD5();

  private:
    struct MuscleLinks {
        int idn;
        std::vector<std::shared_ptr<ExMs>>* muscles;
    };
    void loadMuscleLinks(std::vector<MuscleLinks> exs);
    bool applyImpactFilter(int impactType, ExerciseHdrList& list);
    void loadGoals(Exercise& ex);
    // The listed pictures, and picture 1 when it is not among them.
    std::vector<int> picNumbersWithMain(int exIdn);
    // The large picture that exists (else the GIF) and both small forms.
    std::vector<std::string> picFilesOf(int exIdn, int pic) const;
    std::filesystem::path picsFolder() const;
    // Rolls back silently what a caller left open, writes the deferred statements into the
    // database they were queued for, and closes the handle.
    void closeUDb();
    void runOpenSteps(int options);
    bool openHandle(const std::string& path);

    std::shared_ptr<const KVFileInfo> fileInfo_;
    std::string pathDbStr_;
    std::string pathRes_;
    std::deque<KVPendingSql> pendingSqls_;
    std::unordered_map<std::string, std::string> dbPropCache_;
    Muscles muscles_;
    std::optional<std::map<std::string, MetItemList>> cardioMETItems_;
    SqlConnection db_;
    fnd::AbsTime tdDate_ = 0;
    std::int64_t tdWeekDay_ = 0;
    std::int64_t tdYear_ = 0;
    // The time zone's revision when today's date was taken.
    std::uint64_t tdZoneRevision_ = 0;
    bool lockWk_ = false;
    bool lockMs_ = false;
    KVModelDelegate* delegate_ = nullptr;
    int deviceUid_;

    // ---- Database upgrade
    std::function<bool(UpgradeStage)> upgradeFault_;
    bool upgradeFails(UpgradeStage stage) const { return upgradeFault_ && upgradeFault_(stage); }

    // ---- Comparison statistics
    void cmpLoadTable(bool exercises, int exId);
    SqlConnection dbTeam_;

    // ---- Exercise log helpers
    // Marks the file for the comparison upload.
    bool markLogChanged();
    std::shared_ptr<Exercise> exerciseFromBuffer(int exIdn, ExerciseBuffer* bufExs);

    // ---- Measurement values
    // "%.0f" of the stored form of an absolute time: how statements carry dates.
    static std::int64_t msrStoredTime(fnd::AbsTime t);
    bool msrIsCachedDate(fnd::AbsTime date) const;
    std::optional<BoundSql> msrAddToCacheAndMakeSql(const std::shared_ptr<Msr>& msr);
    std::optional<BoundSql> msrDeleteFromCacheAndMakeSql(const Msr& msr);
    std::map<int, std::shared_ptr<MsrList>> msrCache_;
    const MsrList* msrCachedList(int idn) const;
    std::array<MsrGoalStruct, kMsrGoalCount> msrgoals_{};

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
    // The routine's rows with its favourite links and schedule entries; the cache stays.
    bool wkDeleteRows(const Workout& wk);
    bool wkRestoreParkedNums(const Workout& wk, bool tmp);
    int wkNextOrdno(const Workout& wk) const;
    bool wkTmpCommitRecord(Workout& wk);
    std::int32_t newUid(std::string_view subject);
    std::int32_t schNewDayUid(const Schedule& sch);
    bool schWrite(Schedule& sch);

    struct ExFavSide;
    struct WkFavSide;
    template <typename Side>
    void favGrpLoad();
    template <typename Side>
    std::shared_ptr<typename Side::Group> favGrpById(std::int32_t idn) const;
    template <typename Side, typename Groups>
    bool favGrpApplyChanges(const Groups& edited, bool deleteAllGroups);
    template <typename Side>
    bool favGrpInsert(const typename Side::Group& group, int position);
    template <typename Side>
    std::vector<std::shared_ptr<typename Side::Link>> favsLoad(std::int32_t memberIdn);
    template <typename Side>
    std::int32_t favNextPosition(std::int32_t groupIdn);
    template <typename Side>
    bool favsSave(std::int32_t memberIdn,
                  const std::vector<std::shared_ptr<typename Side::Link>>& favs);
    template <typename Side>
    bool favIs(std::int32_t memberIdn, std::int32_t groupIdn);
    template <typename Side>
    bool favAdd(std::int32_t memberIdn, std::int32_t groupIdn);
    template <typename Side>
    bool favRemove(std::int32_t memberIdn, std::int32_t groupIdn);
    template <typename Side>
    bool favGrpSaveMembers(std::int32_t groupIdn, const std::vector<std::int32_t>& memberIdns);
    template <typename Side, typename Record>
    void favsAttach(std::vector<std::shared_ptr<Record>>& records);

    WorkoutList wkHeaders_;
    std::vector<std::shared_ptr<ExFavGrp>> exFavGroups_;
    std::vector<std::shared_ptr<WkFavGrp>> wkFavGroups_;
    UidSource uidSource_;
};

// A logged move from an exlog row of logsql's move columns (exercise id first, not read here),
// holding `ex`. Note mode 1 reads a short note from column 30, 2 or more the full note, 0 or
// below none; with `links` the next column is the links text.
std::shared_ptr<WMove> wmoveFromExlogRow(const SqlStatement& row, std::shared_ptr<KVEx> ex,
                                         int noteMode, int links);
