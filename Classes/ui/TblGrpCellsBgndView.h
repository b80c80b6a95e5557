#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ui/View.h"

// The white rounded box behind a group of cells drawn in a layout file, with a separator line
// between each two cells.
class TblGrpCellsBgndView : public ui::View {
  public:
    TblGrpCellsBgndView();
    explicit TblGrpCellsBgndView(const gfx::Rect& frame);

    std::int32_t numberOfCells() const { return numberOfCells_; }
    void setNumberOfCells(std::int32_t n) { numberOfCells_ = n; }

    // The y of each separator in the view's coordinates.
    std::vector<double> separatorYs() const;
    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;

  private:
    void initialize();

    std::int32_t numberOfCells_ = 0;
};
