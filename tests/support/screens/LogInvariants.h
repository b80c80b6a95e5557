#pragma once

#include <string>
#include <vector>

class ELDay;
class KVModel;

namespace kvtest {

// What must hold of every session of a user file's exercise log, whichever way it was written:
// - its calories and each move's are the reckoning of its moves (SessionReckoning, with the
//   file's body data), typed calories standing as typed;
// - each move starts no later than it ends, and within its session's start and end;
// - the session lasts at least the time its moves bring themselves;
// - each move's repetitions are the sum of its sets', an empty set counting 0 and a set of
//   weight, distance or time without repetitions counting one; its distance and time are its
//   sets' where they hold any.
// Run on the file at the end of every test that wrote one (TestScreenContext, DeviceDisplayTest).
class LogInvariants {
  public:
    LogInvariants() = delete;

    // What does not hold, one line each; empty when all holds.
    static std::vector<std::string> broken(KVModel& kv);
    // Gives the day's moves the totals of their sets, as the log sums them before it stores a
    // move (their calories and heart rate kept), for tests that write sets of their own.
    static void sumSets(ELDay& day);
    // A session a test stored with figures that add up to nothing on purpose (storeAsGiven):
    // left out of the check of that file.
    static void waive(const std::string& dbPath, double key);
};

}  // namespace kvtest
