#pragma once

#include <string>
#include <unordered_map>

class SqlRowWatcher;
struct sqlite3;
struct sqlite3_stmt;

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

    // Tells `watcher` of every write on this handle from now on, also after a reopen; null stops.
    // The watcher must outlive the handle or be unset first.
    void watch(SqlRowWatcher* watcher);
    // Called after compiling `stmt` on `db`, for the handle's watcher.
    static void compiled(sqlite3* db, sqlite3_stmt* stmt);
    // Called after each finished step of `stmt` on `db`: the handle's watcher hears it, and,
    // outside a transaction, that what it recorded is final.
    static void settle(sqlite3* db, sqlite3_stmt* stmt);

    // A statement that a hot path runs over and over is compiled once per open handle and lent
    // out again after each use. Null while the one kept for `sql` is lent out already, or when
    // it does not compile: the caller then prepares its own.
    sqlite3_stmt* borrow(const std::string& sql);
    // Takes a lent statement back, reset and without its bindings.
    void giveBack(sqlite3_stmt* stmt);

  private:
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        bool lent = false;
    };
    void hook();

    sqlite3* db_ = nullptr;
    SqlRowWatcher* watcher_ = nullptr;
    std::unordered_map<std::string, Kept> kept_;
};
