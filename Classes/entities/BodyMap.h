#pragma once

#include <array>
#include <cstdint>

class Muscle;

// The muscle groups the body map shows: a front page and a back page of 11 slots each, in row
// order; an id below 1 is an empty slot.
class BodyMap {
  public:
    static constexpr int kPages = 2;
    static constexpr int kSlots = 11;
    static constexpr int kRows = kPages * kSlots;
    static const std::array<std::int32_t, kRows>& slotIds();

    // The group that stands for the muscle on the body map: a muscle of another type than
    // weights (id 100 and up) is its own group; otherwise the muscle or its nearest ancestor
    // that has a slot. Null when none has one, and for null.
    static Muscle* mappedMuscleFor(Muscle* ms);
    static bool hasSlot(std::int32_t msIdn);
};
