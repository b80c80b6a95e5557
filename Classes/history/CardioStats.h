#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/history/ExCardioStats.h"

class ELDay;

// The sums of the cardio moves (exercise type 4) of a range of sessions: time, calories and the
// distance in each of the eight distance units, over all exercises and per exercise.
class CardioStats {
  public:
    // The period summed, for the page's title.
    double tmFrom = 0;
    double tmTo = 0;
    std::int64_t tmAll = 0;
    double calAll = 0;
    std::array<double, 8> dstAll{};
    // In order of first appearance until `processEnd`.
    std::vector<ExCardioStats> exStats;

    // Adds the cardio moves of a session; nothing for none or a session without moves.
    void processLogDay(const ELDay* day);
    // Orders the exercises by name, literally (capitals before small letters).
    void processEnd();
    // The record of the exercise of that id; null when it was not logged.
    ExCardioStats* statsForExIdn(int idn);

    // The distances as one HTML text, compatible units folded together: "5.8 kilometres + 500
    // yards", "<br>" before each " + " with `br`; empty when all are 0. The sums themselves stay
    // as they are, so that the screen and the e-mailed file read the same.
    static std::string makeCardioLog_dst(std::array<double, 8> d, bool br);
};
