#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WMove;

// The rules of the superset units dialog, without views: a working copy of each move's weight
// unit (0 pounds, 1 kilograms), written into the moves only on OK; the weights keep their
// numbers.
class SupsetUnitsLogic {
  public:
    explicit SupsetUnitsLogic(std::vector<std::shared_ptr<WMove>> moves);

    size_t count() const { return moves_.size(); }
    // The exercise's name, "-" without one.
    std::string name(size_t row) const;
    int32_t unit(size_t row) const;
    void switchUnit(size_t row, int32_t unit);
    void apply();

  private:
    std::vector<std::shared_ptr<WMove>> moves_;
    std::vector<int32_t> units_;
};
