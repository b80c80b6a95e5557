#pragma once

#include <string>
#include <vector>

namespace kvtest {

// The rows a query reads from a SQLite file opened read-only, each column as text (NULL as "").
// A file or query that fails is a test failure and gives no rows.
std::vector<std::vector<std::string>> storedRows(const std::string& path, const std::string& sql);

// The first column of the first row the query reads; "?" when there is no row.
std::string storedText(const std::string& path, const std::string& sql);

// A copy of the bundle's template user database at `path`, with the SQL script run on it; a
// script that fails is a test failure.
void storeTemplateWith(const std::string& path, const std::string& sql);

}  // namespace kvtest
