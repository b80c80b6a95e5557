#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "Classes/entities/LogDay.h"
#include "Classes/entities/LogMonth.h"

// The rows of a year list of months: every month, each open one followed by its days; and the
// rules every such list follows to list, open, close and read again its months.
class LogMonthRows {
  public:
    using Months = std::vector<std::shared_ptr<LogMonth>>;

    void build(const Months& months);
    int count() const { return static_cast<int>(rows_.size()); }
    // Null when the row is of the other kind or beyond the rows.
    LogMonth* monthAt(int row) const;
    LogDay* dayAt(int row) const;
    // Takes a day row off the rows; null for a month row or beyond the rows.
    std::shared_ptr<LogDay> takeDay(int row);

    // The months of `year` that hold an entry dated in them, closed with no day rows yet.
    template <class Entries>
    static Months monthsWithEntries(std::int64_t year, bool recentFirst, const Entries& entries);
    // The month of that number (1-12); null when the list has none.
    static LogMonth* find(const Months& months, int number);
    static std::set<int> openMonths(const Months& months);
    // Opens month `number` and, unless it holds its day rows already, gives it one for each
    // entry dated in it, in the entries' order or, with `recentFirst`, the reverse. True when
    // it made the rows.
    template <class Entries>
    static bool expand(const Months& months, int number, const Entries& entries, bool recentFirst);
    // Closes an open month and drops its day rows; opens a closed one through `open(number)`.
    template <class Open>
    static void toggle(LogMonth& month, Open&& open);
    // Reads the months again through `load()`, then opens through `open(number)` those that were
    // open and month `selected` when the list did not hold it before.
    template <class Load, class Open>
    static void reload(const Months& months, int selected, Load&& load, Open&& open);

  private:
    template <class Entry>
    static double dateOf(const std::shared_ptr<Entry>& entry) {
        return entry->date;
    }
    template <class Entry>
    static double dateOf(const Entry& entry) {
        return entry.date;
    }

    std::vector<std::variant<std::shared_ptr<LogMonth>, std::shared_ptr<LogDay>>> rows_;
};

template <class Entries>
LogMonthRows::Months LogMonthRows::monthsWithEntries(std::int64_t year, bool recentFirst,
                                                     const Entries& entries) {
    Months months = LogMonth::monthsOfYear(year, recentFirst);
    LogMonth* last = nullptr;
    for (const auto& entry : entries) {
        const double date = dateOf(entry);
        // Entries come in order, so the month of the previous one is the likely one.
        if (!last || !last->contains(date)) {
            auto it = std::find_if(months.begin(), months.end(),
                                   [date](const auto& m) { return m->contains(date); });
            if (it == months.end()) continue;
            last = it->get();
        }
        if (!last->days) last->days.emplace();
    }
    std::erase_if(months, [](const auto& m) { return !m->days; });
    return months;
}

template <class Entries>
bool LogMonthRows::expand(const Months& months, int number, const Entries& entries,
                          bool recentFirst) {
    LogMonth* m = find(months, number);
    if (!m) return false;
    m->expanded = true;
    auto& days = m->days ? *m->days : m->days.emplace();
    if (!days.empty()) return false;
    for (const auto& entry : entries) {
        if (!m->contains(dateOf(entry))) continue;
        auto day = std::make_shared<LogDay>();
        day->date = dateOf(entry);
        day->data = entry;
        if (recentFirst)
            days.insert(days.begin(), day);
        else
            days.push_back(day);
    }
    return true;
}

template <class Open>
void LogMonthRows::toggle(LogMonth& month, Open&& open) {
    if (!month.expanded) {
        open(month.month);
        return;
    }
    month.expanded = false;
    if (month.days) month.days->clear();
}

template <class Load, class Open>
void LogMonthRows::reload(const Months& months, int selected, Load&& load, Open&& open) {
    const std::set<int> wasOpen = openMonths(months);
    const bool hadSelected = find(months, selected) != nullptr;
    load();
    for (int number : wasOpen) open(number);
    if (!hadSelected) open(selected);
}
