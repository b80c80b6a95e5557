#include "Classes/exlog/ExLogDbWriter.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/UserFileTransaction.h"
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
        kv_.log().exlogELDayUpdateMoveHdrs(*el);
    } else if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogELMoveUpdateHdr(move);
    } else {
        return;
    }
    headerWritten();
}

void ExLogDbWriter::replaceDayHdr(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogELDayReplaceHdr(*el);
        headerWritten();
    }
}

void ExLogDbWriter::dayReplaceSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogELDayReplaceSets(*el);
        kv_.log().exlogELDayUpdateMoveHdrs(*el);
        headerWritten();
    }
}

void ExLogDbWriter::moveReplaceSets(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogELMoveReplaceSets(move);
        kv_.log().exlogELMoveUpdateHdr(move);
        headerWritten();
    }
}

void ExLogDbWriter::dayReorderMoves(CDay& day) {
    if (auto* el = exLogDbDay(day)) kv_.log().exlogELDayReorderMoves(*el);
}

void ExLogDbWriter::dayUpdateSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogELDayUpdateSets(*el);
        kv_.log().exlogELDayUpdateMoveHdrs(*el);
        headerWritten();
    }
}

void ExLogDbWriter::moveUpdateSets(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    auto move = exLogDbMove(day, moveInd);
    if (!move) return;
    {
        // The sets and the totals they make land together.
        UserFileTransaction transaction(kv_);
        if (kv_.log().exlogELMoveUpdateSets(move) && kv_.log().exlogELMoveUpdateHdr(move))
            transaction.commit();
    }
    headerWritten();
}

void ExLogDbWriter::moveInsert(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.log().exlogELMoveInsert(move);
}

void ExLogDbWriter::moveUpdate(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.log().exlogELMoveUpdate(move);
}

void ExLogDbWriter::moveDelete(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.log().exlogELMoveDelete(move->num, move->date);
}

void ExLogDbWriter::movesInsert(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (exLogDbDay(day)) kv_.log().exlogELMovesInsert(moves);
}

void ExLogDbWriter::movesUpdate(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (exLogDbDay(day)) kv_.log().exlogELMovesUpdate(moves);
}
