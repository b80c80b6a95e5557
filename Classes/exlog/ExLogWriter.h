#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDay;
class WMove;

// Where the log screen's edits go: the exercise log of a logged session, or a routine's edit copy.
// Every operation writes at once; one that does not apply to its store does nothing.
class ExLogWriter {
  public:
    virtual ~ExLogWriter() = default;

    // The header of the move at the index; with `supset` the headers of every move of the day.
    virtual void updateMoveHdr(CDay& day, int64_t moveInd, bool supset) = 0;
    virtual void replaceDayHdr(CDay& day) = 0;
    virtual void dayReplaceSets(CDay& day) = 0;
    virtual void moveReplaceSets(CDay& day, int64_t moveInd) = 0;
    // Numbers every performed move 1, 2, 3 ... in day order, in memory too.
    virtual void dayReorderMoves(CDay& day) = 0;
    virtual void dayUpdateSets(CDay& day) = 0;
    virtual void moveUpdateSets(CDay& day, int64_t moveInd) = 0;
    virtual void moveInsert(CDay& day, int64_t moveInd) = 0;
    virtual void moveUpdate(CDay& day, int64_t moveInd) = 0;
    virtual void moveDelete(CDay& day, int64_t moveInd) = 0;
    virtual void movesInsert(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) = 0;
    virtual void movesUpdate(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) = 0;
};
