#include "Classes/exlog/ExLogDbWriter.h"

#include "Classes/context/SessionReckoning.h"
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

void ExLogDbWriter::reckon(const ELDay& day) const {
    SessionReckoning::reckonStored(kv_, data_, day.date);
}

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
    reckon(*el);
    headerWritten();
}

void ExLogDbWriter::replaceDayHdr(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogELDayReplaceHdr(*el);
        reckon(*el);
        headerWritten();
    }
}

void ExLogDbWriter::dayReplaceSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogELDayReplaceSets(*el);
        kv_.log().exlogELDayUpdateMoveHdrs(*el);
        reckon(*el);
        headerWritten();
    }
}

void ExLogDbWriter::moveReplaceSets(CDay& day, int64_t moveInd) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogELMoveReplaceSets(move);
        kv_.log().exlogELMoveUpdateHdr(move);
        reckon(*el);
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
        reckon(*el);
        headerWritten();
    }
}

void ExLogDbWriter::moveUpdateSets(CDay& day, int64_t moveInd) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    auto move = exLogDbMove(day, moveInd);
    if (!move) return;
    {
        // The sets and the totals they make land together.
        UserFileTransaction transaction(kv_);
        if (kv_.log().exlogELMoveUpdateSets(move) && kv_.log().exlogELMoveUpdateHdr(move))
            transaction.commit();
    }
    reckon(*el);
    headerWritten();
}

void ExLogDbWriter::moveInsert(CDay& day, int64_t moveInd) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogELMoveInsert(move);
        reckon(*el);
    }
}

void ExLogDbWriter::moveUpdate(CDay& day, int64_t moveInd) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogELMoveUpdate(move);
        reckon(*el);
    }
}

void ExLogDbWriter::moveDelete(CDay& day, int64_t moveInd) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    auto move = exLogDbMove(day, moveInd);
    // The session's last move takes the session with it: nothing is left to reckon.
    if (move && kv_.log().exlogELMoveDelete(move->num, move->date) == LogStore::MoveDeleted::Move)
        reckon(*el);
}

void ExLogDbWriter::movesInsert(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (auto* el = exLogDbDay(day); el && kv_.log().exlogELMovesInsert(moves)) reckon(*el);
}

void ExLogDbWriter::movesUpdate(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (auto* el = exLogDbDay(day); el && kv_.log().exlogELMovesUpdate(moves)) reckon(*el);
}
