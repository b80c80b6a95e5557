/*
 * Values of waiting rows lie end to end in one flat list, bound in that order when a batch runs;
 * callers must end with finish, as destruction writes nothing.
 */
#include "Classes/data/SqlBulkInsert.h"

#include <iterator>

#include "Classes/data/SqlStatement.h"

SqlBulkInsert::SqlBulkInsert(SqlConnection& connection, std::string head, int columns,
                             int rowsPerStatement)
    : connection_(connection),
      head_(std::move(head)),
      columns_(columns),
      rowsPerStatement_(rowsPerStatement) {}

bool SqlBulkInsert::add(std::vector<SqlValue> row) {
    if (failed_) return false;
    values_.insert(values_.end(), std::make_move_iterator(row.begin()),
                   std::make_move_iterator(row.end()));
    if (++rows_ >= rowsPerStatement_) return finish();
    return true;
}

bool SqlBulkInsert::finish() {
    if (failed_) return false;
    if (rows_ == 0) return true;
    SqlStatement statement(connection_, statementText(rows_));
    statement.bindList(values_);
    // A failure is kept for good, so every later add or finish answers NO.
    failed_ = !statement.execute();
    values_.clear();
    rows_ = 0;
    return !failed_;
}

// Two rows of three columns give the head, then " SELECT ?,?,? UNION ALL SELECT ?,?,?".
std::string SqlBulkInsert::statementText(int rows) const {
    std::string row = "?";
    for (int column = 1; column < columns_; ++column) row += ",?";
    std::string text = head_ + " SELECT " + row;
    for (int i = 1; i < rows; ++i) text += " UNION ALL SELECT " + row;
    return text;
}
