#pragma once

#include <string>

struct sqlite3;

// A database handle that closes itself. Open and close failures are reported with the data
// layer's messages; a handle that fails to close is forgotten all the same.
class SqlConnection {
  public:
    // Read-write, create and shared cache: the flags of every user database.
    static constexpr int kReadWriteFlags = 0x20006;
    static constexpr int kReadOnlyFlags = 0x1;

    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Closes any open handle first. On failure the handle stays null.
    bool open(const std::string& path, int flags);
    // YES when nothing was open or the handle closed cleanly.
    bool close();

    sqlite3* get() const { return db_; }
    bool isOpen() const { return db_ != nullptr; }

  private:
    sqlite3* db_ = nullptr;
};
