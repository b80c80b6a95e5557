#pragma once

#include <memory>
#include <set>
#include <variant>
#include <vector>

class LogDay;
class LogMonth;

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

  private:
    std::vector<std::variant<std::shared_ptr<LogMonth>, std::shared_ptr<LogDay>>> rows_;
};
