#pragma once

#include <string>
#include <vector>

#include "Classes/data/SqlValue.h"

class SqlConnection;

// Rows inserted in batches: one INSERT whose source is a SELECT of the first row's parameters
// and " UNION ALL SELECT " of each further row's, run when it holds `rowsPerStatement` rows and
// at the end. The statement texts depend only on the row count, so the connection keeps them.
class SqlBulkInsert {
  public:
    // `head` is "INSERT INTO table (columns)" with `columns` names.
    SqlBulkInsert(SqlConnection& connection, std::string head, int columns,
                  int rowsPerStatement = 301);
    SqlBulkInsert(const SqlBulkInsert&) = delete;
    SqlBulkInsert& operator=(const SqlBulkInsert&) = delete;

    // Takes one row of `columns` values. NO when a statement failed; no further rows are taken
    // after a failure.
    bool add(std::vector<SqlValue> row);
    bool finish();

  private:
    std::string statementText(int rows) const;

    SqlConnection& connection_;
    std::string head_;
    int columns_;
    int rowsPerStatement_;
    std::vector<SqlValue> values_;
    int rows_ = 0;
    bool failed_ = false;
};
