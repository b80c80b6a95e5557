#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/graphics/Color.h"

class WkLogDatesLogic;
namespace ui {
class TableView;
class TableViewCell;
struct IndexPath;
}  // namespace ui

// The rows of the workout log list, one kind each: month, day, the year, cardio and period
// report rows, and the muscles. Made once per kind, filled from the list's rules.
class WkLogDatesCells {
  public:
    // `monthTapped`: the day-count button of a month row, with the row it sits on.
    WkLogDatesCells(const KVScreenContext& context, std::function<void(int row)> monthTapped);

    std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, const WkLogDatesLogic& logic,
                                            const ui::IndexPath& path) const;
    // The background of a row that is not selected.
    gfx::Color background(const WkLogDatesLogic& logic, const ui::IndexPath& path) const;
    // The height of a day row in a table of `tableWidth`: a session's name and description
    // longer than the row wrap, and the row grows to hold them.
    double dayHeight(const WkLogDatesLogic& logic, int row, double tableWidth) const;

  private:
    std::shared_ptr<ui::TableViewCell> makeMonth(ui::TableView& table) const;
    std::shared_ptr<ui::TableViewCell> makeDay() const;
    std::shared_ptr<ui::TableViewCell> makeReport(const char* kind) const;
    std::shared_ptr<ui::TableViewCell> makeMuscle(double tableWidth) const;
    void fillMonth(ui::TableViewCell& cell, const WkLogDatesLogic& logic, int row,
                   double tableWidth) const;
    void fillDay(ui::TableViewCell& cell, const WkLogDatesLogic& logic, int row,
                 double tableWidth) const;
    void fillMuscle(ui::TableViewCell& cell, const WkLogDatesLogic& logic,
                    const ui::IndexPath& path) const;
    gfx::Color textColor(const WkLogDatesLogic& logic) const;

    KVScreenContext ctx_;
    std::function<void(int row)> monthTapped_;
    // A day row laid out for measuring only.
    mutable std::shared_ptr<ui::TableViewCell> measuredDay_;
};
