#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Platform/graphics/Color.h"

class MsrLogDatesLogic;
namespace ui {
class TableView;
class TableViewCell;
}  // namespace ui

// The rows of a measurement's year table, reused by kind: a month ("m") and a saved value
// ("d"). A value row starts with the health-store mark when the application has a health store.
class MsrLogDatesCells {
  public:
    static constexpr double kRowHeight = 45;
    // Tags of the rows' parts.
    enum Tag {
        kArrow = 1,
        kMonthName = 2,
        kGoalRemains = 3,
        kSource = 10,
        kDayOfMonth = 11,
        kWeekday = 12,
        kDistance = 13,
        kValue = 14,
    };

    explicit MsrLogDatesCells(const KVScreenContext& context);

    std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, const MsrLogDatesLogic& logic,
                                            int row) const;
    // The background of a row that is not selected.
    gfx::Color background(const MsrLogDatesLogic& logic, int row) const;

  private:
    std::shared_ptr<ui::TableViewCell> makeMonth() const;
    std::shared_ptr<ui::TableViewCell> makeDay() const;
    void fillMonth(ui::TableViewCell& cell, const MsrLogDatesLogic& logic, int row) const;
    void fillDay(ui::TableViewCell& cell, const MsrLogDatesLogic& logic, int row) const;

    KVScreenContext ctx_;
};
