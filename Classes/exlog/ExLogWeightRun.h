#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ExLogSetRow;
class WMove;

// A weight typed into a set, offered to the sets right after it that held the same weight.
struct ExLogWeightRun {
    std::shared_ptr<WMove> move;
    int64_t setInd = -1;
    // The edited set and the sets right after it that held its weight before the edit.
    int64_t count = 0;

    // The run a weight typed into the row's set makes: none when the typed whole number is below
    // 1, when the set held no weight, or when no following set held the same.
    static ExLogWeightRun afterTyping(const ExLogSetRow& row, const std::string& typed);
    // The run's following sets take the weight of its first set; false when there is no run.
    bool fill() const;
};
