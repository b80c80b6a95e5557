#include "Classes/exlog/ExLogDbWriter.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/ELDay.h"

namespace {

ELDay* exLogDbDay(CDay& day) {
    auto* el = dynamic_cast<ELDay*>(&day);
    return (el && el->date != 0) ? el : nullptr;
}

std::shared_ptr<WMove> exLogDbMove(CDay& day, int64_t moveInd) {
    if (!day.moves || moveInd < 0 || moveInd >= static_cast<int64_t>(day.moves->size()))
        return nullptr;
    return (*day.moves)[static_cast<size_t>(moveInd)];
}

}  // namespace

void ExLogDbWriter::updateMoveHdr(CDay& day, int64_t moveInd, bool supset) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    if (supset) {
        kv_.exlogELDayUpdateMoveHdrs(*el);
    } else if (auto move = exLogDbMove(day, moveInd)) {
        kv_.exlogELMoveUpdateHdr(move);
    } else {
        return;
    }
    headerWritten();
}

void ExLogDbWriter::replaceDayHdr(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.exlogELDayReplaceHdr(*el);
        headerWritten();
    }
}

void ExLogDbWriter::dayReplaceSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.exlogELDayReplaceSets(*el);
        kv_.exlogELDayUpdateMoveHdrs(*el);
        headerWritten();
    }
}

void ExLogDbWriter::moveReplaceSets(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.exlogELMoveReplaceSets(move);
        kv_.exlogELMoveUpdateHdr(move);
        headerWritten();
    }
}

void ExLogDbWriter::dayReorderMoves(CDay& day) {
    if (auto* el = exLogDbDay(day)) kv_.exlogELDayReorderMoves(*el);
}

void ExLogDbWriter::dayUpdateSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.exlogELDayUpdateSets(*el);
        kv_.exlogELDayUpdateMoveHdrs(*el);
        headerWritten();
    }
}

void ExLogDbWriter::moveUpdateSets(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    auto move = exLogDbMove(day, moveInd);
    if (!move) return;
    {
        // The sets and the totals they make land together.
        SqlTransaction transaction(kv_.db());
        if (kv_.exlogELMoveUpdateSets(move) && kv_.exlogELMoveUpdateHdr(move)) transaction.commit();
    }
    headerWritten();
}

void ExLogDbWriter::moveInsert(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.exlogELMoveInsert(move);
}

void ExLogDbWriter::moveUpdate(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.exlogELMoveUpdate(move);
}

void ExLogDbWriter::moveDelete(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.exlogELMoveDelete(move->num, move->date);
}

void ExLogDbWriter::movesInsert(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (exLogDbDay(day)) kv_.exlogELMovesInsert(moves);
}

void ExLogDbWriter::movesUpdate(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (exLogDbDay(day)) kv_.exlogELMovesUpdate(moves);
}
