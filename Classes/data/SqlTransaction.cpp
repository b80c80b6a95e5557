#include "Classes/data/SqlTransaction.h"

#include <sqlite3.h>

#include "Classes/data/SqlStatement.h"
#include "Platform/foundation/Log.h"

namespace {

// The transaction statements report the engine's message alone.
bool runControl(sqlite3* db, const char* sql) {
    SqlStatement statement(db, sql, SqlStatement::Report::Nothing);
    if (statement.prepared() && (statement.step(), statement.lastStatus() == SQLITE_DONE)) {
        return true;
    }
    fnd::logMessage(sqlite3_errmsg(db));
    return false;
}

bool inTransaction(sqlite3* db) {
    return db && !sqlite3_get_autocommit(db);
}

}  // namespace

int beginTransaction(sqlite3* db) {
    if (!db || inTransaction(db)) return 0;
    return runControl(db, "BEGIN") ? 1 : 0;
}

bool commitTransaction(sqlite3* db, int own) {
    if (!own) return true;
    // An owner whose transaction is gone lost its work to an automatic rollback.
    if (!inTransaction(db)) return false;
    if (runControl(db, "COMMIT")) return true;
    if (inTransaction(db)) runControl(db, "ROLLBACK");
    return false;
}

void rollbackTransaction(sqlite3* db, int own) {
    if (!own || !inTransaction(db)) return;
    runControl(db, "ROLLBACK");
}

SqlTransaction::SqlTransaction(sqlite3* db) : db_(db), own_(beginTransaction(db)) {}

SqlTransaction::~SqlTransaction() {
    if (!finished_) rollbackTransaction(db_, own_);
}

bool SqlTransaction::commit() {
    finished_ = true;
    return commitTransaction(db_, own_);
}
