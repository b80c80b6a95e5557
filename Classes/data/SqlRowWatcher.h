#pragma once

#include <cstdint>

struct sqlite3_stmt;

// Hears what the statements of one handle write to the main database, to record only while the
// engine works: each row of a table with row ids inserted, updated or deleted, as it happens;
// the tables a statement may write, as it is compiled (tables without row ids are heard only
// so), and each finished step of a statement with the rows it changed; each rollback; and the
// moment the handle is again outside any transaction after a statement, when what was recorded
// is final.
class SqlRowWatcher {
  public:
    virtual ~SqlRowWatcher() = default;
    // `removed`: the row was deleted.
    virtual void rowChanged(const char* table, std::int64_t rowid, bool removed) = 0;
    virtual void tableCompiled(const char* table) = 0;
    virtual void compiled(sqlite3_stmt* stmt) = 0;
    virtual void stepped(sqlite3_stmt* stmt, int changedRows) = 0;
    virtual void rolledBack() = 0;
    virtual void settled() = 0;
};
