#pragma once

#include <functional>

struct sqlite3;

// Transactions shared by nested operations: only the call that opened one owns it (1), the others
// join it (0), and only the owner may finish it.
int beginTransaction(sqlite3* db);
// YES when the transaction was committed or was not the caller's to finish. A failed COMMIT rolls
// back at once, so no half-finished transaction lingers for the next owner.
bool commitTransaction(sqlite3* db, int own);
void rollbackTransaction(sqlite3* db, int own);
// Rolls back whatever is open on the handle without reporting anything.
void rollbackSilently(sqlite3* db);
// Work outside the database that must follow a write only once it is final (removing files whose
// rows were deleted): runs at once outside a transaction, after the owner's COMMIT inside one, and
// never when the transaction is rolled back.
void afterCommit(sqlite3* db, std::function<void()> work);

// The transaction of one writing operation: rolled back when it goes out of scope uncommitted.
// An operation that joined its caller's transaction leaves the decision to that caller, to whom it
// reports its failure by its result.
class SqlTransaction {
  public:
    explicit SqlTransaction(sqlite3* db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    int own() const { return own_; }
    bool commit();

  private:
    sqlite3* db_;
    int own_;
    bool finished_ = false;
};
