#pragma once

// The training log's list of dates: loaded again when workouts imported from a fitness service
// were merged into the log under it.
class KVLogDatesScreen {
  public:
    virtual ~KVLogDatesScreen() = default;
    // Loads the year again, keeping the open months.
    virtual void reload() = 0;
};
