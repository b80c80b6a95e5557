/*
 * Holds the SQLite handle of the user's file and a cache of its properties, and runs queries,
 * single writes and scripts through them. Overloads without a database argument forward to those
 * with one, passing the current handle, and the cache is used for that handle alone. A property
 * enters the cache only when no transaction is left open around it; otherwise its entry is dropped
 * and the next read asks the database. Opening another file empties the cache.
 */
#include "Classes/data/UserDb.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// Counts characters, not bytes: the continuation bytes of a UTF-8 character start with the bits 10
// and are left out, so a two-byte letter counts as 1.
size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The result points into the text it was given and must not outlive it. Cutting \r lets a line
// with a Windows line end still finish in ";".
std::string_view trimmed(std::string_view line) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t first = line.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    size_t last = line.find_last_not_of(kSpace);
    return line.substr(first, last - first + 1);
}

// A statement ends only where a line ends with ";": a remark behind the semicolon keeps it open,
// and text after the last such line is dropped.
std::vector<std::string> scriptStatements(const std::string& script) {
    std::vector<std::string> statements;
    std::string collected;
    bool collecting = false;
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string_view line = trimmed(std::string_view(script).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '-') continue;
        if (collecting) {
            collected += ' ';
            collected += line;
        } else {
            collected = line;
            collecting = true;
        }
        if (line.back() == ';') {
            statements.push_back(std::move(collected));
            collected.clear();
            collecting = false;
        }
    }
    return statements;
}

// The flag starts at 1 and drops to 0 only once a row is there, so a failed query and an empty
// result look the same to the caller.
template <typename T, typename Read>
T oneValue(sqlite3* db, const std::string& sql, T def, int* error, Read read) {
    if (error) *error = 1;
    SqlStatement statement(db, sql);
    if (!statement.step()) return def;
    if (error) *error = 0;
    return read(statement);
}

int propInt(const std::optional<std::string>& value) {
    return value ? std::atoi(value->c_str()) : 0;
}

}  // namespace

UserDb::UserDb(int deviceUid, std::shared_ptr<const KVFileInfo> fileInfo, std::string dbStrPath,
               std::string resPath)
    : fileInfo_(std::move(fileInfo)),
      pathDbStr_(std::move(dbStrPath)),
      pathRes_(std::move(resPath)),
      deviceUid_(deviceUid) {
    db_.watch(&changes_);
    refreshCurrentDateIfNeeded();
    if (fileInfo_) fileInfo_->checkOrMakePaths();
}

UserDb::~UserDb() {
    close();
}

void UserDb::close() {
    if (!db_.isOpen()) return;
    rollbackSilently(db());
    db_.close();
}

bool UserDb::openHandle(const std::string& path) {
    if (!db_.open(path, SqlConnection::kReadWriteFlags)) return false;
    sqlite3_busy_timeout(db(), 100);
    return true;
}

bool UserDb::openFile() {
    close();
    if (!fileInfo_ || !openHandle(fileInfo_->pathDb())) return false;
    dbPropCache_.clear();
    return true;
}

// The folders are checked before fileInfo_ changes, so a refusal keeps the old file open. A failed
// open comes later and leaves the new file current without a handle.
bool UserDb::switchToFile(std::shared_ptr<const KVFileInfo> file) {
    if (file && !file->checkOrMakePaths()) return false;
    fileInfo_ = std::move(file);
    return switchToDb(fileInfo_ ? fileInfo_->pathDb() : std::string());
}

// fileInfo_ stays as it is, which lets updateDbIfNeeded work on the scratch copy while pathDb()
// still names the user's file. The cache is emptied because its values belong to the database just
// closed.
bool UserDb::switchToDb(const std::string& path) {
    close();
    dbPropCache_.clear();
    if (path.empty()) return true;
    return openHandle(path);
}

bool UserDb::refreshCurrentDateIfNeeded() {
    // The zone is read before the day is taken, so that a move to another zone counts now.
    fnd::TimeZone::reloadHost();
    std::uint64_t zoneRevision = fnd::TimeZone::currentRevision();
    fnd::Calendar calendar = fnd::Calendar::current();
    fnd::AbsTime now = fnd::clock().now();
    fnd::AbsTime midnight = calendar.startOfDay(now);
    // A tdDate_ of 0 means that no day was taken yet. The revision is compared too, because two
    // zones can share the same midnight.
    if (tdDate_ != 0 && tdDate_ == midnight && tdZoneRevision_ == zoneRevision) return false;
    fnd::DateComponents today = calendar.components(now);
    tdZoneRevision_ = zoneRevision;
    tdDate_ = midnight;
    tdWeekDay_ = today.weekday;
    tdYear_ = today.year;
    // Announced last, so that a listener reads the new day.
    changes_.announce(DataChange::Kind::Day);
    return true;
}

bool UserDb::sqlExists(const std::string& sql) {
    SqlStatement statement(db(), sql);
    return statement.step();
}

int UserDb::sqlInt(const std::string& sql, int def, int* error, sqlite3* db) {
    return oneValue(db, sql, def, error, [](const SqlStatement& s) { return s.columnInt(0); });
}

int UserDb::sqlInt(const std::string& sql, int def, int* error) {
    return sqlInt(sql, def, error, db());
}

double UserDb::sqlDouble(const std::string& sql, double def, int* error, sqlite3* db) {
    return oneValue(db, sql, def, error, [](const SqlStatement& s) { return s.columnDouble(0); });
}

double UserDb::sqlDouble(const std::string& sql, double def, int* error) {
    return sqlDouble(sql, def, error, db());
}

bool UserDb::sqlExecStatement(const std::string& sql, sqlite3* db) {
    // The length test comes first, so front() is never asked of an empty text.
    if (utf8Length(sql) < 3 || sql.front() == '-') return true;
    SqlStatement statement(db, sql);
    return statement.prepared() && statement.execute();
}

bool UserDb::sqlExecStatement(const std::string& sql) {
    return sqlExecStatement(sql, db());
}

bool UserDb::execList(const std::string& sql, const std::vector<SqlValue>& values) {
    SqlStatement statement(db_, sql);
    statement.bindList(values);
    return statement.execute();
}

bool UserDb::sqlExecScript(const std::string& script) {
    std::vector<std::string> statements = scriptStatements(script);
    // A script may write any row, the properties' too.
    dbPropCache_.clear();
    SqlTransaction transaction(db());
    bool all = true;
    // The call stands left of &&, so a statement still runs after an earlier one failed.
    for (const std::string& sql : statements) all = sqlExecStatement(sql) && all;
    // What succeeded is committed even when another statement failed; only the result tells of the
    // failure.
    return transaction.commit() && all;
}

std::optional<std::string> UserDb::dbPropRead(const std::string& name, sqlite3* db,
                                              bool readCache) {
    // The cache mirrors the current user database only; reads of other files must not leak into
    // it.
    bool cacheable = db == this->db();
    if (readCache && cacheable) {
        auto cached = dbPropCache_.find(name);
        if (cached != dbPropCache_.end()) return cached->second;
    }
    std::optional<std::string> value;
    bool answered = false;
    SqlStatement statement(db, "SELECT value FROM dbprops WHERE name=?");
    if (statement.prepared()) {
        statement.bindText(1, name);
        if (statement.step()) value = statement.columnText(0);
        // A missing row is an answer too: the step ends with SQLITE_DONE, and the null can be
        // cached.
        answered = value || statement.lastStatus() == SQLITE_DONE;
    }
    if (cacheable) {
        // What a transaction shows is not final until it commits: leave it to the next read. A
        // read that failed (a busy or broken file) says nothing about the row either.
        if (answered && sqlite3_get_autocommit(db)) {
            dbPropCache_[name] = value;
        } else {
            // Dropped rather than kept, since the old entry may no longer match the row.
            dbPropCache_.erase(name);
        }
    }
    return value;
}

std::optional<std::string> UserDb::dbPropRead(const std::string& name) {
    return dbPropRead(name, db(), true);
}

bool UserDb::dbProp(const std::string& name, const std::string& value, sqlite3* db,
                    bool readCache) {
    bool cacheable = db == this->db();
    if (readCache && cacheable) {
        auto cached = dbPropCache_.find(name);
        // A name cached as missing differs from every value, the empty text included, so its row
        // is still inserted.
        if (cached != dbPropCache_.end() && cached->second == value) return true;
    }
    bool exists = false;
    {
        SqlStatement count(db, "SELECT COUNT(*) FROM dbprops WHERE name=?");
        count.bindAll(name);
        exists = count.step() && count.columnInt(0) != 0;
    }
    SqlTransaction transaction(db);
    if (exists ? !execIn(db, "UPDATE dbprops SET value=? WHERE name=?", value, name)
               : !execIn(db, "INSERT INTO dbprops (name, value) VALUES (?,?)", name, value)) {
        return false;
    }
    int own = transaction.own();
    if (!transaction.commit()) return false;
    if (cacheable) {
        // Inside a caller's transaction the value is not final until that caller commits; the
        // next read asks the database, which answers for the transaction's outcome.
        if (own) {
            dbPropCache_[name] = value;
        } else {
            dbPropCache_.erase(name);
        }
    }
    return true;
}

bool UserDb::dbProp(const std::string& name, const std::string& value) {
    return dbProp(name, value, db(), true);
}

// A 0 does not tell a missing property from a stored 0, which is why dbVersion looks for the row
// first.
int UserDb::dbPropInt(const std::string& name) {
    return propInt(dbPropRead(name));
}

void UserDb::dbPropDeleteSecurely(const std::string& name) {
    // (The pragma answers its value as a row, hence sqlInt.)
    const int secureDelete = sqlInt("PRAGMA secure_delete", 0);
    sqlInt("PRAGMA secure_delete=1", 0);
    exec("DELETE FROM dbprops WHERE name=?", name);
    // The pragma takes no parameter: the setting goes back by its name.
    constexpr const char* kSettings[] = {"PRAGMA secure_delete=0", "PRAGMA secure_delete=1",
                                         "PRAGMA secure_delete=FAST"};
    sqlInt(kSettings[secureDelete >= 0 && secureDelete <= 2 ? secureDelete : 0], 0);
    // Read past the cache, which forgets a row that is gone.
    dbPropRead(name, db(), false);
}
