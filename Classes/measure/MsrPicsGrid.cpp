/*
 * Works out the whole grid once in the constructor, after which the lookups map a touch's x to a
 * column and a row and column to a picture index.
 */
#include "Classes/measure/MsrPicsGrid.h"

#include <cmath>

MsrPicsGrid::MsrPicsGrid(double windowWidth, bool tablet, std::size_t pictures)
    : perRow_(tablet ? 5 : 3), pictures_(pictures) {
    // Rounds up: 7 pictures at 3 a row need 3 rows, and none need 0.
    rows_ = static_cast<int>((pictures + static_cast<std::size_t>(perRow_) - 1) /
                             static_cast<std::size_t>(perRow_));
    // A phone 320 wide gives (320 - 8 - 8) / 3, about 101.3.
    size_ = (windowWidth - (kGap * perRow_ - kGap) - 2 * kGap) / perRow_;
    for (int i = 0; i < perRow_; ++i) {
        const double x = (size_ + kGap) * i + kGap;
        columns_.emplace_back(x, x + size_);
    }
}

double MsrPicsGrid::rowHeight(int row) const {
    const double h = std::trunc(size_);
    // With that size, the first of several rows is 109 high and the others 105.
    return row == 0 && rows_ > 1 ? h + 2 * kGap : h + kGap;
}

std::optional<int> MsrPicsGrid::columnAt(double x) const {
    for (int i = 0; i < perRow_; ++i)
        if (x >= columns_[static_cast<size_t>(i)].first &&
            x < columns_[static_cast<size_t>(i)].second)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> MsrPicsGrid::pictureAt(int row, int column) const {
    if (row < 0 || column < 0 || column >= perRow_) return std::nullopt;
    const auto index = static_cast<std::size_t>(row * perRow_ + column);
    if (index >= pictures_) return std::nullopt;
    return index;
}
