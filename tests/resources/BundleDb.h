#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kvtest {

// A connection to a database file, closed when the object goes away. Queries that fail report
// through gtest and answer empty results.
class BundleDb {
  public:
    explicit BundleDb(const std::filesystem::path& path, bool readOnly = true);
    ~BundleDb();
    BundleDb(const BundleDb&) = delete;
    BundleDb& operator=(const BundleDb&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }

    // Every row of the query, each column read as text (NULL as the empty text).
    std::vector<std::vector<std::string>> rows(const std::string& sql) const;
    // The first column of every row.
    std::vector<std::string> column(const std::string& sql) const;
    std::set<std::string> columnSet(const std::string& sql) const;
    long long integer(const std::string& sql) const;
    // Runs a statement; answers the engine's message, empty on success.
    std::string exec(const std::string& sql) const;

    std::vector<std::string> tableColumns(const std::string& table) const;

  private:
    sqlite3* db_ = nullptr;
};

// Path of a file in the bundle folder of this build.
std::filesystem::path bundlePath(const std::string& name);

}  // namespace kvtest
