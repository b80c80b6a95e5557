#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/data/SqlValue.h"

class SqlConnection;
struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalized when it goes out of scope. Only the first statement of the
// text is compiled; anything after it is ignored.
class SqlStatement {
  public:
    enum class Report { PrepareFailure, Nothing };

    SqlStatement(sqlite3* db, const std::string& sql, Report report = Report::PrepareFailure);
    // Borrows the connection's kept statement of `sql` (see `SqlConnection::borrow`), or
    // prepares its own when that one is in use.
    SqlStatement(SqlConnection& connection, const std::string& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    // YES while a row comes; the engine's status of the last step is kept in `lastStatus`.
    bool step();
    int lastStatus() const { return status_; }
    // Steps once and reports the modify message unless the statement finished.
    bool execute();
    void reset();

    void bindInt(int index, int value);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindText(int index, const std::string& text);

    // Values bound by their type; text keeps every byte, NUL included.
    void bind(int index, int value) { bindInt(index, value); }
    void bind(int index, std::int64_t value) { bindInt64(index, value); }
    void bind(int index, double value) { bindDouble(index, value); }
    void bind(int index, std::string_view text);
    void bind(int index, const std::string& text) { bind(index, std::string_view(text)); }
    void bind(int index, const char* text) { bind(index, std::string_view(text)); }
    void bind(int index, SqlNull);
    void bind(int index, const SqlValue& value);
    void bind(int index, const std::vector<std::uint8_t>& blob);
    // Binds the values to the parameters 1, 2, ... in order.
    template <typename... Values>
    SqlStatement& bindAll(const Values&... values) {
        int index = 0;
        (bind(++index, values), ...);
        return *this;
    }
    // Binds the values to the parameters `first`, `first` + 1, ...
    void bindList(const std::vector<SqlValue>& values, int first = 1);

    bool isNull(int column) const;
    int columnInt(int column) const;
    std::int64_t columnInt64(int column) const;
    double columnDouble(int column) const;
    // A NULL column reads as the empty text.
    std::string columnText(int column) const;

  private:
    void prepare(const std::string& sql, Report report);

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    SqlConnection* lender_ = nullptr;
    int status_ = 0;
};
