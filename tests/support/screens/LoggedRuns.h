#pragma once

#include <initializer_list>

class KVModel;

namespace kvtest {

// Half-hour runs (the library's Running) stored at 7:00 on days counted back from the model's
// today, and the calories the log keeps for them: for tests of what reckons stored sessions.
class LoggedRuns {
  public:
    LoggedRuns() = delete;

    // Stores a run on each day `daysBack` days before today; false when one was not stored.
    static bool store(KVModel& kv, std::initializer_list<int> daysBack);
    // The calories stored for the session `daysBack` days before today, -1 where none is.
    static double storedKcal(KVModel& kv, int daysBack);
};

}  // namespace kvtest
