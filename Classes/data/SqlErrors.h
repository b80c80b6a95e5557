#pragma once

struct sqlite3;

// The four ways a database call can fail that callers report; each is logged with the engine's
// message of the handle on which it happened.
enum class SqlError { Open, Close, Prepare, Modify };

void logSqlError(SqlError kind, sqlite3* db);
void logSqlError(SqlError kind, const char* engineMessage);
// A write the disk had no room for is said to the person, whichever call it failed.
void reportIfDiskFull(sqlite3* db);
