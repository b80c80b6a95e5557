#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/exlog/ExValLayoutItem.h"

// Which value columns a set row shows for one value mask and one width, on one or two lines,
// and how wide each part of each column is. The set row, the sets table and the column header
// all follow it.
class ExValLayout {
  public:
    using Line = std::vector<ExValLayoutItem>;

    void layoutVals(int32_t mask, int32_t width, bool isSupset);

    int32_t exVals = 0;
    int32_t width = 0;
    bool isSupset = false;
    int32_t height = 0;  // 59 for one line, 118 for two
    int32_t defGapWidth = 0;
    int32_t gapWidth = 0;
    std::vector<Line> rows;

    // The cache key of a mask: the superset pages lay their columns out apart.
    static std::string keyForVals(int32_t mask, bool isSupset);
    // The mask a move's columns are laid out for: the rest timer goes with the rest, and a routine
    // being edited runs no timers.
    static int32_t maskToLayOut(int32_t moveMask, bool onLoggedDay);

  private:
    bool isWide() const;
    void spreadLine(Line& line, int32_t avail) const;
};
