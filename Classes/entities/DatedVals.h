#pragma once

#include <array>
#include <cstdint>
#include <string>

// A dated record of four numbers; each query that returns it says what the numbers mean.
class DatedVals {
  public:
    double date = 0;
    std::string name;
    int64_t tag = 0;

    double* getVals() { return vals_.data(); }
    const double* getVals() const { return vals_.data(); }

  private:
    std::array<double, 4> vals_{};
};
