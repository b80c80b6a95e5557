#include "Classes/data/SqlConnection.h"

#include <sqlite3.h>

#include <cstring>
#include <map>

#include "Classes/data/SqlErrors.h"
#include "Classes/data/SqlRowWatcher.h"

namespace {

// Main thread only, like every handle of the data layer.
std::map<sqlite3*, SqlRowWatcher*>& watchers() {
    static std::map<sqlite3*, SqlRowWatcher*> all;
    return all;
}

void onRow(void* watcher, int op, const char* database, const char* table, sqlite3_int64 rowid) {
    if (std::strcmp(database, "main") != 0) return;
    static_cast<SqlRowWatcher*>(watcher)->rowChanged(table, rowid, op == SQLITE_DELETE);
}

// Set while a statement that drops a table, index, trigger or view compiles.
bool compilingDrop = false;

// Hears the tables a statement writes as it is compiled. A DELETE of every row of a table would
// otherwise empty it at once, unheard by the update hook; the engine's own tables and a table
// being dropped are left alone (refusing their rows would refuse the drop).
int onCompile(void* watcher, int action, const char* table, const char*, const char* database,
              const char*) {
    switch (action) {
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
            compilingDrop = true;
            return SQLITE_OK;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            break;
        default:
            return SQLITE_OK;
    }
    if (!table || std::strncmp(table, "sqlite_", 7) == 0) return SQLITE_OK;
    if (database && std::strcmp(database, "main") == 0)
        static_cast<SqlRowWatcher*>(watcher)->tableCompiled(table);
    return action == SQLITE_DELETE && !compilingDrop ? SQLITE_IGNORE : SQLITE_OK;
}

void onRollback(void* watcher) {
    static_cast<SqlRowWatcher*>(watcher)->rolledBack();
}

}  // namespace

SqlConnection::~SqlConnection() {
    close();
}

bool SqlConnection::open(const std::string& path, int flags) {
    close();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        db_ = db;
        hook();
        return true;
    }
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(SQLITE_CANTOPEN);
    sqlite3_close(db);
    logSqlError(SqlError::Open, message.c_str());
    return false;
}

bool SqlConnection::close() {
    if (!db_) return true;
    for (auto& [sql, kept] : kept_) sqlite3_finalize(kept.stmt);
    kept_.clear();
    watchers().erase(db_);
    sqlite3* db = db_;
    db_ = nullptr;
    if (sqlite3_close(db) == SQLITE_OK) return true;
    logSqlError(SqlError::Close, db);
    // Still-open statements keep the handle busy; let the engine free it when the last one goes.
    sqlite3_close_v2(db);
    return false;
}

void SqlConnection::watch(SqlRowWatcher* watcher) {
    watcher_ = watcher;
    hook();
}

void SqlConnection::hook() {
    if (!db_) return;
    sqlite3_update_hook(db_, watcher_ ? onRow : nullptr, watcher_);
    sqlite3_rollback_hook(db_, watcher_ ? onRollback : nullptr, watcher_);
    sqlite3_set_authorizer(db_, watcher_ ? onCompile : nullptr, watcher_);
    if (watcher_)
        watchers()[db_] = watcher_;
    else
        watchers().erase(db_);
}

void SqlConnection::compiled(sqlite3* db, sqlite3_stmt* stmt) {
    compilingDrop = false;
    auto found = watchers().find(db);
    if (found != watchers().end()) found->second->compiled(stmt);
}

void SqlConnection::settle(sqlite3* db, sqlite3_stmt* stmt) {
    if (!db) return;
    auto found = watchers().find(db);
    if (found == watchers().end()) return;
    if (stmt && !sqlite3_stmt_readonly(stmt)) found->second->stepped(stmt, sqlite3_changes(db));
    if (sqlite3_get_autocommit(db)) found->second->settled();
}

sqlite3_stmt* SqlConnection::borrow(const std::string& sql) {
    if (!db_) return nullptr;
    auto [found, added] = kept_.try_emplace(sql);
    Kept& kept = found->second;
    if (added && sqlite3_prepare_v2(db_, sql.c_str(), -1, &kept.stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(kept.stmt);
        kept_.erase(found);
        compiled(db_, nullptr);
        return nullptr;
    }
    if (added) compiled(db_, kept.stmt);
    if (kept.lent || !kept.stmt) return nullptr;
    kept.lent = true;
    return kept.stmt;
}

void SqlConnection::giveBack(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (auto& [sql, kept] : kept_)
        if (kept.stmt == stmt) kept.lent = false;
}
