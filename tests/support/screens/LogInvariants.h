#pragma once

#include <string>
#include <vector>

class KVModel;

namespace kvtest {

// What must hold of every session of a user file's exercise log, whichever way it was written:
// - its calories and each move's are the reckoning of its moves (SessionReckoning, with the
//   file's body data), typed calories standing as typed;
// - each move starts no later than it ends, and within its session's start and end;
// - the session lasts at least the time its moves bring themselves;
// - each move's repetitions, distance and time are the sums of its sets', an empty set counting 0
//   and a set of weight, distance or time without repetitions counting one.
// Run on the file at the end of every test that wrote one (TestScreenContext, DeviceDisplayTest).
class LogInvariants {
  public:
    LogInvariants() = delete;

    // What does not hold, one line each; empty when all holds.
    static std::vector<std::string> broken(KVModel& kv);
    // A session a test stored with figures that add up to nothing on purpose (storeAsGiven):
    // left out of the check of that file.
    static void waive(const std::string& dbPath, double key);
};

}  // namespace kvtest
