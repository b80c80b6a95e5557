/*
 * Flattens months and the days of the open ones into one row list, so a row index leads straight
 * to a month or a day. Indexes hold only until the next build or takeDay.
 */
#include "Classes/entities/LogMonthRows.h"

#include <algorithm>

void LogMonthRows::build(const Months& months) {
    rows_.clear();
    for (const auto& m : months) {
        rows_.emplace_back(m);
        if (m->expanded && m->days)
            for (const auto& day : *m->days) rows_.emplace_back(day);
    }
}

LogMonth* LogMonthRows::monthAt(int row) const {
    if (row < 0 || row >= count()) return nullptr;
    const auto* m = std::get_if<std::shared_ptr<LogMonth>>(&rows_[static_cast<size_t>(row)]);
    return m ? m->get() : nullptr;
}

LogDay* LogMonthRows::dayAt(int row) const {
    if (row < 0 || row >= count()) return nullptr;
    const auto* d = std::get_if<std::shared_ptr<LogDay>>(&rows_[static_cast<size_t>(row)]);
    return d ? d->get() : nullptr;
}

// dayAt checks both range and kind, so std::get cannot throw. Only the row goes: the month keeps
// its day, and another build brings it back.
std::shared_ptr<LogDay> LogMonthRows::takeDay(int row) {
    if (!dayAt(row)) return nullptr;
    auto day = std::get<std::shared_ptr<LogDay>>(rows_[static_cast<size_t>(row)]);
    rows_.erase(rows_.begin() + row);
    return day;
}

LogMonth* LogMonthRows::find(const Months& months, int number) {
    auto it = std::find_if(months.begin(), months.end(),
                           [number](const auto& m) { return m->month == number; });
    return it == months.end() ? nullptr : it->get();
}

// Remembers numbers, not pointers, because reload may replace the month objects.
std::set<int> LogMonthRows::openMonths(const Months& months) {
    std::set<int> open;
    for (const auto& m : months)
        if (m->expanded) open.insert(m->month);
    return open;
}
