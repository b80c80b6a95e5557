/*
 * Carries one statement from compilation through binding, stepping and reading to its release.
 * Parameters count from 1 and columns from 0, and a statement that has been stepped must be reset
 * before it is bound again. After compiling and after each finished run it calls SqlConnection
 * with the handle, which is how a watcher registered for that handle hears of the write.
 */
#include "Classes/data/SqlStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <variant>

#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlErrors.h"

SqlStatement::SqlStatement(sqlite3* db, const std::string& sql, Report report) : db_(db) {
    prepare(sql, report);
}

SqlStatement::SqlStatement(SqlConnection& connection, const std::string& sql)
    : db_(connection.get()), stmt_(connection.borrow(sql)) {
    // A null from `borrow` may also mean that the text does not compile; compiling it again here
    // is what gets that failure logged.
    if (stmt_)
        lender_ = &connection;
    else
        prepare(sql, Report::PrepareFailure);
}

void SqlStatement::prepare(const std::string& sql, Report report) {
    // A text with no statement in it, such as a lone comment, compiles without an error but yields
    // null, so it counts as not prepared too.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK || !stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        if (report == Report::PrepareFailure) logSqlError(SqlError::Prepare, db_);
    }
    // Called even when compiling failed: it also clears the flag that a DROP sets during
    // compilation, which would otherwise still hold for the next DELETE.
    SqlConnection::compiled(db_, stmt_);
}

SqlStatement::~SqlStatement() {
    // A borrowed statement belongs to the connection, which must therefore stay open for as long
    // as this object lives.
    if (lender_)
        lender_->giveBack(stmt_);
    else
        sqlite3_finalize(stmt_);
}

bool SqlStatement::step() {
    if (!stmt_) return false;
    status_ = sqlite3_step(stmt_);
    if (status_ == SQLITE_ROW) return true;
    // Reached only when the rows have run out or the step failed, so a caller that stops reading
    // early does not settle. Both cases return false; `lastStatus` tells them apart.
    SqlConnection::settle(db_, stmt_);
    if (status_ != SQLITE_DONE) reportIfDiskFull(db_);
    return false;
}

bool SqlStatement::execute() {
    if (!stmt_) return false;
    status_ = sqlite3_step(stmt_);
    SqlConnection::settle(db_, stmt_);
    // A row counts as a failure here, so a statement that returns rows belongs in `step`.
    if (status_ == SQLITE_DONE) return true;
    logSqlError(SqlError::Modify, db_);
    return false;
}

void SqlStatement::reset() {
    if (stmt_) sqlite3_reset(stmt_);
}

void SqlStatement::bindInt(int index, int value) {
    sqlite3_bind_int(stmt_, index, value);
}

void SqlStatement::bindInt64(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}

void SqlStatement::bindDouble(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}

void SqlStatement::bindText(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bind(int index, std::string_view text) {
    // A null pointer would bind NULL: an empty text stays a text.
    sqlite3_bind_text(stmt_, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void SqlStatement::bind(int index, SqlNull) {
    sqlite3_bind_null(stmt_, index);
}

void SqlStatement::bind(int index, const SqlValue& value) {
    std::visit([this, index](const auto& held) { bind(index, held); }, value);
}

void SqlStatement::bindList(const std::vector<SqlValue>& values, int first) {
    for (const SqlValue& value : values) bind(first++, value);
}

void SqlStatement::bind(int index, const std::vector<std::uint8_t>& blob) {
    // An empty vector may hand out a null pointer, which would bind NULL; a zeroblob of length 0
    // stays a blob.
    if (blob.empty())
        sqlite3_bind_zeroblob(stmt_, index, 0);
    else
        sqlite3_bind_blob(stmt_, index, blob.data(), static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT);
}

bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int SqlStatement::columnInt(int column) const {
    // SQLite answers an integer beyond an int's range by its low half (INT64_MAX as -1): a
    // stored value from elsewhere stops at the range's ends instead.
    return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(stmt_, column),
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

std::int64_t SqlStatement::columnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqlStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqlStatement::columnText(int column) const {
    // The text is fetched before its length, because fetching may convert the value and the byte
    // count must be that of the converted form.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}
