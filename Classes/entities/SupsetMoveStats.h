#pragma once

#include <cstdint>

// The superset a move belongs to, as seen from that move.
struct SupsetMoveStats {
    int32_t firstMoveInd = -1;
    int32_t movesCount = 0;
    int32_t moveNum = 0;  // position of the asked move among the members, from 1
    int32_t supsetOpt = 0;
    bool anyRestBetweenExs = false;
    bool doubleEx = false;  // an earlier member has the same exercise
};

// A set of a day: move index and set index; (-1, -1) when there is none.
struct MoveSetPos {
    int32_t moveInd = -1;
    int32_t setInd = -1;
    bool operator==(const MoveSetPos&) const = default;
};
