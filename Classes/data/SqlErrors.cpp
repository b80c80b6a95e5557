/*
 * Writes failed database calls to the log and passes a full disk on to DiskRoom. The overload that
 * takes a handle does both, while the one that takes a text only logs.
 */
#include "Classes/data/SqlErrors.h"

#include <sqlite3.h>

#include <string>

#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/Log.h"

void logSqlError(SqlError kind, sqlite3* db) {
    // sqlite3_errmsg copes with a null handle ("out of memory"), which is what a failed open
    // without a half-open handle leaves.
    logSqlError(kind, sqlite3_errmsg(db));
    reportIfDiskFull(db);
}

void reportIfDiskFull(sqlite3* db) {
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_WRITE, 778, masks to
    // 10, which is not SQLITE_FULL, 13.
    if (db == nullptr || (sqlite3_extended_errcode(db) & 0xFF) != SQLITE_FULL) return;
    const char* file = sqlite3_db_filename(db, "main");
    fnd::DiskRoom::reportFull(file ? file : "");
}

void logSqlError(SqlError kind, const char* engineMessage) {
    const char* what = "";
    switch (kind) {
        case SqlError::Open:
            what = "open database";
            break;
        case SqlError::Close:
            what = "close database";
            break;
        case SqlError::Prepare:
            what = "prepare statement";
            break;
        case SqlError::Modify:
            what = "modify database data";
            break;
    }
    fnd::logMessage(std::string("Error: failed to ") + what + " with message '" +
                    (engineMessage ? engineMessage : "") + "'.");
}
