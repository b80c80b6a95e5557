#pragma once

#include <string>

struct sqlite3;

// Builds one SQLite database from resource sources, all inside one transaction.
class DbBuilder {
  public:
    // `lang` picks the columns of a table source whose header carries the suffix "@<lang>".
    DbBuilder(sqlite3* db, std::string lang);

    bool begin();
    bool commit();

    // Runs every statement of an SQL script.
    bool runScript(const std::string& path);

    // Inserts the rows of a tab-separated source into `table`. Header names map to columns:
    // "col" always, "col@xx" only when xx is the chosen language. Columns the table does not
    // have are left out, so one source can feed tables of several databases.
    bool importTable(const std::string& table, const std::string& path);

    const std::string& error() const { return error_; }

  private:
    bool exec(const std::string& sql);

    sqlite3* db_;
    std::string lang_;
    std::string error_;
};
