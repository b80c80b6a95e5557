#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/DataChanges.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/RecordLists.h"
#include "Classes/data/UserDb.h"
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

// The data layer's front: it opens the current user file, whose UserDb (connection, properties,
// announcements) the stores of its tables share, holds those stores and the caches screens read
// without a query, and answers the screens' own statements through the UserDb. Main thread only.
class KVModel {
  public:
    KVModel(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
            std::string resPath);
    ~KVModel();
    KVModel(const KVModel&) = delete;
    KVModel& operator=(const KVModel&) = delete;

    // ---- Accessors
    const std::shared_ptr<const KVFileInfo>& fileInfo() const { return userDb_.fileInfo(); }
    const std::string& pathDbStr() const { return userDb_.pathDbStr(); }
    const std::string& pathRes() const { return userDb_.pathRes(); }
    int deviceUid() const { return userDb_.deviceUid(); }
    sqlite3* db() const { return userDb_.db(); }
    // The repetition limit of the estimates, read from the preferences through `source` (the
    // application's; without one the default limit).
    void readOrmMaxRepsFrom(std::function<std::int32_t()> source) {
        userDb_.readOrmMaxRepsFrom(std::move(source));
    }
    std::int32_t ormMaxReps() const { return userDb_.ormMaxReps(); }
    const Muscles& muscles() const { return muscles_; }
    // Not owned.
    KVModelDelegate* delegate() const { return delegate_; }
    void setDelegate(KVModelDelegate* delegate) { delegate_ = delegate; }
    bool lockWk() const { return lockWk_; }
    bool lockMs() const { return lockMs_; }
    // Today, as UserDb tells it.
    fnd::AbsTime tdDate() const { return userDb_.tdDate(); }
    std::int64_t tdWeekDay() const { return userDb_.tdWeekDay(); }
    std::int64_t tdYear() const { return userDb_.tdYear(); }

    // ---- Stores of the user file's tables, sharing its UserDb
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
    DataChanges& changes() { return userDb_.changes(); }
    const DataChanges& changes() const { return userDb_.changes(); }
    bool refreshCurrentDateIfNeeded() { return userDb_.refreshCurrentDateIfNeeded(); }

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
    // Without running any step (see UserDb).
    bool switchToFile(std::shared_ptr<const KVFileInfo> file) {
        return userDb_.switchToFile(std::move(file));
    }
    bool switchToDb(const std::string& path) { return userDb_.switchToDb(path); }

    // Rebuilds the muscle tree from the muscle table; a table that cannot be read leaves it empty.
    void loadMuscles();

    // ---- The user file's statements and properties, as UserDb runs them.
    bool sqlExists(const std::string& sql) { return userDb_.sqlExists(sql); }
    int sqlInt(const std::string& sql, int def, int* error, sqlite3* db) {
        return userDb_.sqlInt(sql, def, error, db);
    }
    int sqlInt(const std::string& sql, int def, int* error = nullptr) {
        return userDb_.sqlInt(sql, def, error);
    }
    double sqlDouble(const std::string& sql, double def, int* error = nullptr) {
        return userDb_.sqlDouble(sql, def, error);
    }
    bool sqlExecStatement(const std::string& sql) { return userDb_.sqlExecStatement(sql); }
    bool sqlExecScript(const std::string& script) { return userDb_.sqlExecScript(script); }
    std::optional<std::string> dbPropRead(const std::string& name, sqlite3* db, bool readCache) {
        return userDb_.dbPropRead(name, db, readCache);
    }
    std::optional<std::string> dbPropRead(const std::string& name) {
        return userDb_.dbPropRead(name);
    }
    bool dbProp(const std::string& name, const std::string& value) {
        return userDb_.dbProp(name, value);
    }
    void dbPropDeleteSecurely(const std::string& name) { userDb_.dbPropDeleteSecurely(name); }
    int dbPropInt(const std::string& name) { return userDb_.dbPropInt(name); }

    // One-time hints "MSG%d": shown until the user switches them off.
    bool shouldShowMsg(int msg);
    bool setMsg(int msg, bool on);
    // Home-screen tips of type 0 ("ftip") or 1 ("mtip") from the strings database; with
    // `increment` the caller's index cycles through the table first. Null when the strings
    // database cannot be opened.
    std::optional<std::string> tipForType(int type, int& lastTipInd, bool increment);

    // ---- Databases other than the open one, each on a connection of its own for the call.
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

    // ---- Copies into another user file; the current file is the source again afterwards.
    // The exercise's id in the target, 0 when nothing was copied.
    int copyEx(Exercise& ex, const std::shared_ptr<const KVFileInfo>& dst,
               const std::vector<std::shared_ptr<ExerciseHdr>>& dstExHeaders);
    // A null routine copies the file's first one. The routine's id in the target, 0 when
    // nothing was copied; then `lacksExercise`, when given, tells whether that was because a
    // move names a custom exercise this file does not hold (a file made elsewhere).
    int copyWk(const std::shared_ptr<Workout>& wk, const std::shared_ptr<const KVFileInfo>& dst,
               bool* lacksExercise = nullptr);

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
    void runOpenSteps(int options);
    // Reckons the sessions a database from elsewhere lost rows of (UserDbImportBounds), as the
    // log's store reckons a session it writes.
    void reckonMarkedSessions();

    // Outlives the stores, which refer to it.
    UserDb userDb_;
    Muscles muscles_;
    std::optional<std::map<std::string, MetItemList>> cardioMETItems_;
    bool lockWk_ = false;
    bool lockMs_ = false;
    KVModelDelegate* delegate_ = nullptr;

    WorkoutList wkHeaders_;
    std::vector<std::shared_ptr<ExFavGrp>> exFavGroups_;
    std::vector<std::shared_ptr<WkFavGrp>> wkFavGroups_;
    std::map<int, std::shared_ptr<std::vector<std::shared_ptr<Msr>>>> msrCache_;

    // Built in this order: a store is given the stores it reads before it.
    std::unique_ptr<FavouriteStore> favourites_;
    std::unique_ptr<MeasurementStore> measurements_;
    std::unique_ptr<ExerciseStore> exercises_;
    std::unique_ptr<LogStore> log_;
    std::unique_ptr<RoutineStore> routines_;
    std::unique_ptr<MaximumStore> maximums_;
    std::unique_ptr<UpgradeStore> upgrade_;
    std::unique_ptr<ComparisonStore> comparison_;
};
