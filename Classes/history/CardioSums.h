#pragma once

#include <array>
#include <cstdint>
#include <string>

class ELDay;

// The totals of the cardio moves (exercise type 4) of sessions: time, calories and the distance
// in each of the eight distance units.
class CardioSums {
  public:
    std::int64_t tmAll = 0;
    double calAll = 0;
    std::array<double, 8> dstAll{};

    // Adds the cardio moves of a session; nothing for a session without moves.
    void processLogDay(const ELDay* day);
    // The distances as one text, compatible units folded together (the slots change): "5 km +
    // 2 mi", "<br>" before each " + " with `br`; empty when all are 0.
    static std::string dstText(std::array<double, 8>& d, bool br);
};
