#pragma once

class ELDay;
class KVModel;

namespace kvtest {

// Stores the session through the log's store, then puts its figures back as the day held them
// (the session's calories, length, start and end, each move's calories), over what the store
// reckoned: the rows a file from elsewhere or an older program may hold, for tests of what is
// shown or sent of stored figures whatever they add up to. Such a test's file fails the log's
// invariants on purpose and says so (LogInvariants). False when a write failed.
bool storeAsGiven(KVModel& kv, ELDay& day);

}  // namespace kvtest
