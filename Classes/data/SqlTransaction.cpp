/*
 * Lets nested writes share one transaction per handle, using the engine's autocommit state to tell
 * whether one is open. The call that opens it gets 1 and must pass that on to commit or roll back;
 * with 0 those calls change nothing. Work handed to `afterCommit` waits in a map under its handle
 * until the owner's COMMIT runs it or a rollback drops it.
 */
#include "Classes/data/SqlTransaction.h"

#include <sqlite3.h>

#include <map>
#include <vector>

#include "Classes/data/SqlErrors.h"
#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/Log.h"

namespace {

// The transaction statements report the engine's message alone.
bool runControl(sqlite3* db, const char* sql) {
    SqlStatement statement(db, sql, SqlStatement::Report::Nothing);
    // `step` returns false for a finished statement as well as a failed one, so the status
    // decides.
    if (statement.prepared() && (statement.step(), statement.lastStatus() == SQLITE_DONE)) {
        return true;
    }
    fnd::logMessage(sqlite3_errmsg(db));
    reportIfDiskFull(db);
    return false;
}

bool inTransaction(sqlite3* db) {
    return db && !sqlite3_get_autocommit(db);
}

// Main thread only, like every handle of the data layer.
std::map<sqlite3*, std::vector<std::function<void()>>>& pendingWork() {
    static std::map<sqlite3*, std::vector<std::function<void()>>> work;
    return work;
}

void dropWork(sqlite3* db) {
    pendingWork().erase(db);
}

void runWork(sqlite3* db) {
    auto found = pendingWork().find(db);
    if (found == pendingWork().end()) return;
    // The list leaves the map before it runs, since a callback may open a transaction and queue
    // new work on the same handle.
    std::vector<std::function<void()>> work = std::move(found->second);
    pendingWork().erase(found);
    for (auto& fn : work) fn();
}

}  // namespace

int beginTransaction(sqlite3* db) {
    // 0 also covers a null handle and a BEGIN that failed, so it does not prove that a transaction
    // is open.
    if (!db || inTransaction(db)) return 0;
    return runControl(db, "BEGIN") ? 1 : 0;
}

bool commitTransaction(sqlite3* db, int own) {
    if (!own) return true;
    // An owner whose transaction is gone lost its work to an automatic rollback.
    if (!inTransaction(db)) {
        dropWork(db);
        return false;
    }
    if (runControl(db, "COMMIT")) {
        runWork(db);
        return true;
    }
    // Some failures make the engine roll back by itself, and a second ROLLBACK would then only log
    // another error.
    if (inTransaction(db)) runControl(db, "ROLLBACK");
    dropWork(db);
    return false;
}

void rollbackTransaction(sqlite3* db, int own) {
    if (!own || !inTransaction(db)) return;
    runControl(db, "ROLLBACK");
    dropWork(db);
}

void rollbackSilently(sqlite3* db) {
    if (inTransaction(db)) {
        SqlStatement rollback(db, "ROLLBACK", SqlStatement::Report::Nothing);
        rollback.step();
    }
    dropWork(db);
}

void afterCommit(sqlite3* db, std::function<void()> work) {
    if (!inTransaction(db)) {
        work();
        return;
    }
    pendingWork()[db].push_back(std::move(work));
}

SqlTransaction::SqlTransaction(sqlite3* db) : db_(db), own_(beginTransaction(db)) {}

SqlTransaction::~SqlTransaction() {
    if (!finished_) rollbackTransaction(db_, own_);
}

bool SqlTransaction::commit() {
    finished_ = true;
    return commitTransaction(db_, own_);
}
