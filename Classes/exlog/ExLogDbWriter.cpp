#include "Classes/exlog/ExLogDbWriter.h"

#include "Classes/context/SessionReckoning.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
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

LogStore::SessionReckoner ExLogDbWriter::reckoner() const {
    return SessionReckoning::reckoner(kv_, [&kv = kv_, &data = data_](double date) {
        return SessionReckoning::personOnDate(kv, data, date);
    });
}

void ExLogDbWriter::updateMoveHdr(CDay& day, int64_t moveInd, bool supset) {
    auto* el = exLogDbDay(day);
    if (!el) return;
    if (supset) {
        if (el->moves) kv_.log().exlogSaveMoveHdrs(*el->moves, reckoner());
    } else if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogSaveMoveHdrs({move}, reckoner());
    } else {
        return;
    }
    headerWritten();
}

void ExLogDbWriter::replaceDayHdr(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogSaveDayHdr(*el, reckoner());
        headerWritten();
    }
}

void ExLogDbWriter::dayReplaceSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogReplaceDaySets(*el, reckoner());
        headerWritten();
    }
}

void ExLogDbWriter::moveReplaceSets(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogReplaceMoveSets(move, reckoner());
        headerWritten();
    }
}

void ExLogDbWriter::dayReorderMoves(CDay& day) {
    if (auto* el = exLogDbDay(day)) kv_.log().exlogELDayReorderMoves(*el);
}

void ExLogDbWriter::dayUpdateSets(CDay& day) {
    if (auto* el = exLogDbDay(day)) {
        kv_.log().exlogSaveDaySets(*el, reckoner());
        headerWritten();
    }
}

void ExLogDbWriter::moveUpdateSets(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) {
        kv_.log().exlogSaveMoveSets(move, reckoner());
        headerWritten();
    }
}

void ExLogDbWriter::moveInsert(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.log().exlogAddMoves({move}, reckoner());
}

void ExLogDbWriter::moveUpdate(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd)) kv_.log().exlogSaveMoves({move}, reckoner());
}

void ExLogDbWriter::moveDelete(CDay& day, int64_t moveInd) {
    if (!exLogDbDay(day)) return;
    if (auto move = exLogDbMove(day, moveInd))
        kv_.log().exlogRemoveMove(move->num, move->date, reckoner());
}

void ExLogDbWriter::movesInsert(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (exLogDbDay(day)) kv_.log().exlogAddMoves(moves, reckoner());
}

void ExLogDbWriter::movesUpdate(CDay& day, const std::vector<std::shared_ptr<WMove>>& moves) {
    if (exLogDbDay(day)) kv_.log().exlogSaveMoves(moves, reckoner());
}
