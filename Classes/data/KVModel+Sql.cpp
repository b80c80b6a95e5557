/*
 * Runs SQL text for the rest of the model: single values, single statements, whole scripts and a
 * queue of statements to be run later. Scripts are cut into statements by lines, and each
 * statement then goes through sqlExecStatement. Failures are reported through return values or an
 * error flag, except for the queue, whose results are dropped.
 */
#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"

namespace {

// Counts characters by leaving out UTF-8 continuation bytes, those of the form 10xxxxxx: a
// two-byte letter counts once.
size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The result points into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view line) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t first = line.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    size_t last = line.find_last_not_of(kSpace);
    return line.substr(first, last - first + 1);
}

// A statement ends only where a line ends with a semicolon, so "a; b;" on one line stays one
// entry. Lines that start with a dash are skipped even inside a statement, and text after the last
// closing semicolon is dropped.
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
            // A moved-from string has no guaranteed content, hence the clear.
            collected.clear();
            collecting = false;
        }
    }
    return statements;
}

// The error flag starts at 1 and falls to 0 only once a row has arrived, so a caller can tell a
// real value from def.
template <typename T, typename Read>
T oneValue(sqlite3* db, const std::string& sql, T def, int* error, Read read) {
    if (error) *error = 1;
    SqlStatement statement(db, sql);
    if (!statement.step()) return def;
    if (error) *error = 0;
    return read(statement);
}

}  // namespace

bool KVModel::sqlExists(const std::string& sql) {
    SqlStatement statement(db(), sql);
    return statement.step();
}

int KVModel::sqlInt(const std::string& sql, int def, int* error, sqlite3* db) {
    return oneValue(db, sql, def, error, [](const SqlStatement& s) { return s.columnInt(0); });
}

int KVModel::sqlInt(const std::string& sql, int def, int* error) {
    return sqlInt(sql, def, error, db());
}

double KVModel::sqlDouble(const std::string& sql, double def, int* error, sqlite3* db) {
    return oneValue(db, sql, def, error, [](const SqlStatement& s) { return s.columnDouble(0); });
}

double KVModel::sqlDouble(const std::string& sql, double def, int* error) {
    return sqlDouble(sql, def, error, db());
}

// Texts shorter than three characters or starting with a dash are not run and count as success.
// The length test comes first because front() needs a non-empty string.
bool KVModel::sqlExecStatement(const std::string& sql, sqlite3* db) {
    if (utf8Length(sql) < 3 || sql.front() == '-') return true;
    SqlStatement statement(db, sql);
    return statement.prepared() && statement.execute();
}

bool KVModel::sqlExecStatement(const std::string& sql) {
    return sqlExecStatement(sql, db());
}

bool KVModel::execList(const std::string& sql, const std::vector<SqlValue>& values) {
    SqlStatement statement(db_, sql);
    statement.bindList(values);
    return statement.execute();
}

bool KVModel::sqlExecScript(const std::string& script) {
    std::vector<std::string> statements = scriptStatements(script);
    SqlTransaction transaction(db());
    bool all = true;
    // The call stands left of the && so that later statements still run after a failure; what
    // succeeded is committed even when the result is false.
    for (const std::string& sql : statements) all = sqlExecStatement(sql) && all;
    return transaction.commit() && all;
}

void KVModel::queuePendingSql(KVPendingSql pending) {
    pendingSqls_.push_back(std::move(pending));
}

void KVModel::sqlExecPending() {
    SqlTransaction transaction(db());
    while (!pendingSqls_.empty()) {
        // Taken off the queue before it runs, so a statement that fails is not tried again.
        KVPendingSql pending = std::move(pendingSqls_.front());
        pendingSqls_.pop_front();
        execList(pending.sql, pending.values);
    }
    transaction.commit();
}
