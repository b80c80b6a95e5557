#pragma once

#include <memory>
#include <string>

#include "Platform/graphics/Color.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Rect.h"
#include "Platform/graphics/TextAlignment.h"

class KVTheme;
class LogMonth;
namespace ui {
class Label;
class TableViewCell;
}  // namespace ui

// The parts the history tables by month share: rows built at the design width of 320 points
// that their autoresizing stretches, the month row (arrow, name, goal text) and the row colours.
class KVLogMonthCells {
  public:
    KVLogMonthCells() = delete;

    static constexpr double kDesignWidth = 320;

    // A reusable row of `height` named `name` for tests and the display.
    static std::shared_ptr<ui::TableViewCell> newCell(const char* id, const char* name,
                                                      double height);
    static std::shared_ptr<ui::Label> addLabel(ui::TableViewCell& cell, const gfx::Rect& frame,
                                               int tag, const gfx::Font& font,
                                               gfx::TextAlignment alignment, unsigned autoresizing);
    // Day rows alternate in the dark scheme, where month rows are black; elsewhere days take the
    // table's colour and months white.
    static gfx::Color background(const KVTheme& theme, bool day, int row);

    struct MonthTags {
        int arrow;
        int name;
        int goal;
    };
    // `stretch`: the name widens with the table and the goal text keeps to the right.
    static std::shared_ptr<ui::TableViewCell> makeMonth(double height, MonthTags tags,
                                                        bool stretch);
    static void fillMonth(ui::TableViewCell& cell, MonthTags tags, const LogMonth& month,
                          const std::string& goalText, const KVTheme& theme);
};
