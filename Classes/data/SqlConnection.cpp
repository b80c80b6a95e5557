#include "Classes/data/SqlConnection.h"

#include <sqlite3.h>

#include "Classes/data/SqlErrors.h"

SqlConnection::~SqlConnection() {
    close();
}

bool SqlConnection::open(const std::string& path, int flags) {
    close();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        db_ = db;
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
    sqlite3* db = db_;
    db_ = nullptr;
    if (sqlite3_close(db) == SQLITE_OK) return true;
    logSqlError(SqlError::Close, db);
    // Still-open statements keep the handle busy; let the engine free it when the last one goes.
    sqlite3_close_v2(db);
    return false;
}

sqlite3_stmt* SqlConnection::borrow(const std::string& sql) {
    if (!db_) return nullptr;
    auto [found, added] = kept_.try_emplace(sql);
    Kept& kept = found->second;
    if (added && sqlite3_prepare_v2(db_, sql.c_str(), -1, &kept.stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(kept.stmt);
        kept_.erase(found);
        return nullptr;
    }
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
