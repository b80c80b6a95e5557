#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Rect.h"
#include "Platform/graphics/TextAlignment.h"

namespace ui {

// Where the wheels of a picker lie and how their rows are drawn: columns side by side, each
// with its chosen row in the middle band across the view and two neighbours above and below.
class WheelLayout {
  public:
    struct Column {
        double x = 0;
        double width = 0;
        double rowHeight = kRowHeight;
    };

    static constexpr double kRowHeight = 32;
    // Rows shown on each side of the middle band.
    static constexpr int kNeighbours = 2;

    WheelLayout(const gfx::Rect& bounds, std::vector<Column> columns);
    // Columns of these widths in proportion, sharing `width` of the bounds centred in them.
    static std::vector<Column> shared(const gfx::Rect& bounds, const std::vector<double>& weights,
                                      double width);

    int columnCount() const { return static_cast<int>(columns_.size()); }
    const Column& column(int c) const { return columns_[c]; }
    // The column under x, -1 where there is none.
    int columnAt(double x) const;
    // The row at y in column c counted from the middle band (0), negative above; nullopt
    // beyond the neighbours shown.
    std::optional<int> rowOffsetAt(int c, double y) const;
    gfx::Rect rowBox(int c, int offset) const;

    // The white ground, then the middle band's lines across the view.
    void drawGround(gfx::Canvas& canvas) const;
    void drawBand(gfx::Canvas& canvas) const;
    // The text of the row `offset` of column c: the chosen row large and black, neighbours
    // smaller and grey; a text wider than the box is drawn smaller.
    void drawRow(gfx::Canvas& canvas, int c, int offset, const std::string& text) const;
    // The same text in any box (beside a row's picture), aligned as given.
    void drawText(gfx::Canvas& canvas, const gfx::Rect& box, int offset, const std::string& text,
                  gfx::TextAlignment alignment) const;

  private:
    gfx::Rect bounds_;
    std::vector<Column> columns_;
};

}  // namespace ui
