#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/entities/LogMonth.h"

class ELDay;
class KVModel;

// The sessions of one year in month buckets: the year's session keys and headers read from the
// log, the months that have sessions, and the day rows of the months that are expanded. Months
// and days run oldest first, or newest first with `recentFirst`.
class WkLogYear {
  public:
    // Drops the session headers left without moves, then reads and buckets the year.
    void load(KVModel& kv, std::int64_t year, bool recentFirst);

    const std::vector<std::shared_ptr<LogMonth>>& months() const { return months_; }
    bool empty() const { return months_.empty(); }
    // The month of that number (1-12); null when the year has no session in it.
    LogMonth* month(int number) const;

    // Fills the month's day rows (when empty) with their headers and exercise-type flags;
    // false when the year has no such month.
    bool expand(KVModel& kv, int number);

  private:
    bool recentFirst_ = false;
    // Session keys, oldest first, and their headers.
    std::vector<double> keys_;
    std::vector<std::shared_ptr<ELDay>> headers_;
    std::vector<std::shared_ptr<LogMonth>> months_;
};
