#pragma once

#include "Classes/data/SqlTransaction.h"

class KVModel;

// One writing operation of a feature over several stores of the open user file, all or nothing:
// rolled back when it goes out of scope uncommitted. Opened inside an operation that already holds
// a transaction, it joins that one and leaves the decision to it. Also serves as one read
// transaction over many reads, which then share one lock of the file.
class UserFileTransaction {
  public:
    explicit UserFileTransaction(KVModel& kv);

    // False when the writes could not be made final; they are then rolled back.
    bool commit() { return transaction_.commit(); }

  private:
    SqlTransaction transaction_;
};
