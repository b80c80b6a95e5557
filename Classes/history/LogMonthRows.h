#pragma once

#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"

// The rows of a year list of months: every month, each open one followed by its days.
class LogMonthRows {
  public:
    using Months = std::vector<std::shared_ptr<LogMonth>>;

    void build(const Months& months);
    int count() const { return static_cast<int>(rows_.size()); }
    // Null when the row is of the other kind or beyond the rows.
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;

    // The month of that number (1-12); null when the list has none.
    static LogMonth* find(const Months& months, int number);
    static std::set<int> openMonths(const Months& months);
    // Opens month `number` and, unless it holds its day rows already, gives it one for each
    // entry dated in it, in the entries' order or, with `recentFirst`, the reverse. True when
    // it made the rows.
    template <class Entry>
    static bool expand(const Months& months, int number,
                       const std::vector<std::shared_ptr<Entry>>& entries, bool recentFirst);

  private:
    std::vector<std::variant<std::shared_ptr<LogMonth>, std::shared_ptr<LogDay>>> rows_;
};

template <class Entry>
bool LogMonthRows::expand(const Months& months, int number,
                          const std::vector<std::shared_ptr<Entry>>& entries, bool recentFirst) {
    LogMonth* m = find(months, number);
    if (!m) return false;
    m->expanded = true;
    auto& days = m->days ? *m->days : m->days.emplace();
    if (!days.empty()) return false;
    for (const auto& entry : entries) {
        if (!m->contains(entry->date)) continue;
        auto day = std::make_shared<LogDay>();
        day->date = entry->date;
        day->data = entry;
        if (recentFirst)
            days.insert(days.begin(), day);
        else
            days.push_back(day);
    }
    return true;
}
