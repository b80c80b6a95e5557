/*
 * Binds the transaction to the database that `kv.db()` supplies.
 */
#include "Classes/data/UserFileTransaction.h"

#include "Classes/data/KVModel.h"

UserFileTransaction::UserFileTransaction(KVModel& kv) : transaction_(kv.db()) {}
