#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The grid of a year's progress pictures: square pictures with 4 points around and between
// them, 3 a row on a phone and 5 on a tablet.
class MsrPicsGrid {
  public:
    static constexpr double kGap = 4;

    MsrPicsGrid(double windowWidth, bool tablet, std::size_t pictures);

    int picsPerRow() const { return perRow_; }
    int rows() const { return rows_; }
    double picSize() const { return size_; }
    // The left and right x of each column.
    const std::vector<std::pair<double, double>>& columns() const { return columns_; }
    // The first row has room above its pictures as well as below.
    double rowHeight(int row) const;
    double picTop(int row) const { return row == 0 ? kGap : 0; }
    // The column whose picture holds x (its left edge in, its right edge out); none in a gap.
    std::optional<int> columnAt(double x) const;
    // The index of the picture at that row and column; none where the row has no picture.
    std::optional<std::size_t> pictureAt(int row, int column) const;

  private:
    int perRow_;
    int rows_;
    std::size_t pictures_;
    double size_;
    std::vector<std::pair<double, double>> columns_;
};
