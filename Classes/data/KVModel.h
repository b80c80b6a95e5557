#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/data/DataChanges.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVPendingSql.h"
#include "Classes/data/RecordLists.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlValue.h"
#include "Classes/entities/Muscles.h"
#include "Platform/foundation/Time.h"

class ExFavGrp;
class Exercise;
class ExerciseHdr;
class IdNameTag;
class KVModelDelegate;
class Msr;
class NotePic;
class WkFavGrp;
class Workout;
struct sqlite3;
// The stores of the user file's tables.
class ComparisonStore;
class ExerciseStore;
class FavouriteStore;
class LogStore;
class MaximumStore;
class MeasurementStore;
class RoutineStore;
class UpgradeStore;

// The data-access object: the current user file's database, the read-only resource databases,
// the caches screens read without a query and the queue of deferred statements. The tables are
// read and written through its stores, which share its connection and caches. Main thread only.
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

    // ---- Stores of the user file's tables, sharing this connection
    FavouriteStore& favourites() { return *favourites_; }
    const FavouriteStore& favourites() const { return *favourites_; }
    RoutineStore& routines() { return *routines_; }
    const RoutineStore& routines() const { return *routines_; }
    ExerciseStore& exercises() { return *exercises_; }
    const ExerciseStore& exercises() const { return *exercises_; }
    LogStore& log() { return *log_; }
    const LogStore& log() const { return *log_; }
    MeasurementStore& measurements() { return *measurements_; }
    const MeasurementStore& measurements() const { return *measurements_; }
    MaximumStore& maximums() { return *maximums_; }
    const MaximumStore& maximums() const { return *maximums_; }
    UpgradeStore& upgrade() { return *upgrade_; }
    const UpgradeStore& upgrade() const { return *upgrade_; }
    ComparisonStore& comparison() { return *comparison_; }
    const ComparisonStore& comparison() const { return *comparison_; }
    SqlConnection& connection() { return db_; }
    // Every write through the stores is announced here once final.
    DataChanges& changes() { return changes_; }
    const DataChanges& changes() const { return changes_; }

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
    // Drops the cached value, so that the next read reads the file.
    void dbPropForget(const std::string& name) { dbPropCache_.erase(name); }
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

    // ---- Copies into another user file; the current file is the source again afterwards.
    // The exercise's id in the target, 0 when nothing was copied.
    int copyEx(Exercise& ex, const std::shared_ptr<const KVFileInfo>& dst,
               const std::vector<std::shared_ptr<ExerciseHdr>>& dstExHeaders);
    // A null routine copies the file's first one. The routine's id in the target, 0 when
    // nothing was copied.
    int copyWk(const std::shared_ptr<Workout>& wk, const std::shared_ptr<const KVFileInfo>& dst);

    // ---- Notes of the home screen, each with an optional picture "gn<id>.jpg".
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

  private:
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
    // Outlives the connection that it watches.
    DataChanges changes_;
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

    WorkoutList wkHeaders_;
    std::vector<std::shared_ptr<ExFavGrp>> exFavGroups_;
    std::vector<std::shared_ptr<WkFavGrp>> wkFavGroups_;
    std::map<int, std::shared_ptr<std::vector<std::shared_ptr<Msr>>>> msrCache_;

    std::unique_ptr<FavouriteStore> favourites_;
    std::unique_ptr<RoutineStore> routines_;
    std::unique_ptr<ExerciseStore> exercises_;
    std::unique_ptr<LogStore> log_;
    std::unique_ptr<MeasurementStore> measurements_;
    std::unique_ptr<MaximumStore> maximums_;
    std::unique_ptr<UpgradeStore> upgrade_;
    std::unique_ptr<ComparisonStore> comparison_;
};
