#pragma once

#include <sqlite3.h>

namespace kvtest {

// Counts the transactions made final on a connection while the object lives: a statement outside
// a transaction counts as one, and so does the COMMIT of each outermost transaction.
class CommitCounter {
  public:
    explicit CommitCounter(sqlite3* db) : db_(db) {
        sqlite3_commit_hook(
            db_,
            [](void* count) {
                ++*static_cast<int*>(count);
                return 0;
            },
            &count_);
    }
    ~CommitCounter() { sqlite3_commit_hook(db_, nullptr, nullptr); }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;

    // The count so far, starting again from 0.
    int take() {
        const int n = count_;
        count_ = 0;
        return n;
    }

  private:
    sqlite3* db_;
    int count_ = 0;
};

}  // namespace kvtest
