#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/data/DataChanges.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlValue.h"
#include "Classes/entities/OrmLimit.h"
#include "Platform/foundation/Time.h"

struct sqlite3;

// The open user file as the stores see it: its connection and the announcements of what was
// written through it, the one-value queries and statement runners, the file's properties,
// today's date, and where the file and the read-only resources lie. Main thread only.
class UserDb {
  public:
    UserDb(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
           std::string resPath);
    // Closes as close() does.
    ~UserDb();
    UserDb(const UserDb&) = delete;
    UserDb& operator=(const UserDb&) = delete;

    const std::shared_ptr<const KVFileInfo>& fileInfo() const { return fileInfo_; }
    const std::string& pathDbStr() const { return pathDbStr_; }
    const std::string& pathRes() const { return pathRes_; }
    int deviceUid() const { return deviceUid_; }
    sqlite3* db() const { return db_.get(); }
    SqlConnection& connection() { return db_; }
    // Every write through the connection is announced here once final.
    DataChanges& changes() { return changes_; }
    const DataChanges& changes() const { return changes_; }

    // ---- Today: local midnight, weekday (1 Sunday .. 7 Saturday) and year.
    fnd::AbsTime tdDate() const { return tdDate_; }
    std::int64_t tdWeekDay() const { return tdWeekDay_; }
    std::int64_t tdYear() const { return tdYear_; }
    // Reads the host's time zone again, then answers YES when the local day or the zone changed
    // since the last call (or on the first call), and announces it.
    bool refreshCurrentDateIfNeeded();

    // ---- The connection
    // (Re)opens the current user file's database with an empty property cache. A failed open
    // leaves the handle null and changes nothing else.
    bool openFile();
    // Makes another user file current and opens its database; null closes the database and
    // forgets the file. NO, with nothing changed, when the new file's folders cannot be made.
    bool switchToFile(std::shared_ptr<const KVFileInfo> file);
    // Closes the current handle (as close() does) and opens the file at the path; an empty path
    // only closes.
    bool switchToDb(const std::string& path);
    // Rolls back silently what a caller left open and closes the handle.
    void close();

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

    // The repetition limit the stores' estimates are computed with, read from the preferences
    // through `source` (the default limit without one).
    void readOrmMaxRepsFrom(std::function<std::int32_t()> source) {
        ormMaxReps_ = std::move(source);
    }
    std::int32_t ormMaxReps() const { return ormMaxReps_ ? ormMaxReps_() : kOrmMaxRepsDefault; }

  private:
    bool openHandle(const std::string& path);

    std::shared_ptr<const KVFileInfo> fileInfo_;
    std::string pathDbStr_;
    std::string pathRes_;
    int deviceUid_;
    std::function<std::int32_t()> ormMaxReps_;
    // A name without a row is cached as such: timers ask for flags that are mostly never set.
    std::unordered_map<std::string, std::optional<std::string>> dbPropCache_;
    // Outlives the connection that it watches.
    DataChanges changes_;
    SqlConnection db_;
    fnd::AbsTime tdDate_ = 0;
    std::int64_t tdWeekDay_ = 0;
    std::int64_t tdYear_ = 0;
    // The time zone's revision when today's date was taken.
    std::uint64_t tdZoneRevision_ = 0;
};
