#pragma once

#include <cstdint>
#include <memory>

class WMove;
class WSet;

// What a row of the sets table stands for: a set of a move, by indices too.
struct TableRowData {
    std::shared_ptr<WMove> move;
    std::shared_ptr<WSet> elset;
    int64_t moveInd = -1;
    int64_t setInd = -1;
};
