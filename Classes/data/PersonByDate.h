#pragma once

#include <cstdint>
#include <vector>

#include "Classes/data/SessionReckoning.h"

struct sqlite3;

// The person of each date as SessionReckoning::personOnDate finds it, from the body data read
// once: for a pass over many sessions, where asking the measurements for each session would cost
// a few queries a session. Read inside the write that changed the body data, it sees that write.
class PersonByDate {
  public:
    PersonByDate(sqlite3* db, const SessionReckoning::Profile& profile);

    SessionReckoning::Person operator()(double date) const;

  private:
    struct Value {
        std::int64_t stored;  // the stored date
        double val;
    };
    // Oldest first, without values of 0; the profile value (dated 1.0) among them.
    using Values = std::vector<Value>;
    // The value of the day from `from` to `to` (stored dates), else the latest before it, else
    // the first after it; 0 when there is none.
    static double onDay(const Values& values, std::int64_t from, std::int64_t to);

    Values weights_, heights_, birthdays_;
    SessionReckoning::Profile profile_;
};
