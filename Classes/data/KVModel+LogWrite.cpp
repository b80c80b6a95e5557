/*
 * Writes the workout log: moves in exlog, their sets in exlogset and session headers in wklog. The
 * basic writers take a list of moves, set the change mark and write inside a transaction. The
 * larger operations combine them under an outer transaction, and so rely on an inner commit not
 * being final until the outer one succeeds. Rows are tied together by the session date and the
 * move number.
 */
#include "Classes/data/KVModel+LogSql.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/WMove.h"

namespace {

constexpr int kMoveRowsPerStatement = 201;
constexpr int kSetRowsPerStatement = 301;

using MoveList = std::vector<std::shared_ptr<WMove>>;

}  // namespace

bool KVModel::exlogInsertMoveHdrs(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    SqlBulkInsert insert(db_, logsql::moveInsertHead(), logsql::moveInsertColumns(),
                         kMoveRowsPerStatement);
    for (const auto& move : moves) {
        if (!insert.add(logsql::moveRowValues(*move))) return false;
    }
    return insert.finish() && transaction.commit();
}

bool KVModel::exlogUpdateMoveHdrs(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    for (const auto& move : moves) {
        if (!execList(logsql::moveUpdate(), logsql::moveUpdateValues(*move))) return false;
    }
    return transaction.commit();
}

// Sets are numbered from 1 within each move by their place in the list. Moves with a number below
// 1 or without a list are passed over.
bool KVModel::exlogInsertSetsInMoves(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    SqlBulkInsert insert(db_, logsql::setInsertHead(), logsql::setInsertColumns(),
                         kSetRowsPerStatement);
    for (const auto& move : moves) {
        if (move->num < 1 || !move->sets) continue;
        int setnum = 0;
        for (const auto& set : *move->sets) {
            if (!insert.add(logsql::setRowValues(*move, *set, ++setnum))) return false;
        }
    }
    return insert.finish() && transaction.commit();
}

// Changes existing rows only. If three sets are stored and the list has four, the fourth update
// matches no row and is lost without an error; exlogELMoveReplaceSets handles a changed count.
bool KVModel::exlogUpdateSetsInMoves(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    for (const auto& move : moves) {
        if (!move->sets) continue;
        int setnum = 0;
        for (const auto& set : *move->sets) {
            if (!execList(logsql::setUpdate(), logsql::setUpdateValues(*move, *set, ++setnum))) {
                return false;
            }
        }
    }
    return transaction.commit();
}

bool KVModel::exlogELMoveUpdateHdr(const std::shared_ptr<WMove>& move) {
    return exlogUpdateMoveHdrs({move});
}

bool KVModel::exlogELMoveUpdateSets(const std::shared_ptr<WMove>& move) {
    return exlogUpdateSetsInMoves({move});
}

// The old sets go first. Going from four sets to three by writing over them would leave the fourth
// row in place.
bool KVModel::exlogELMoveReplaceSets(const std::shared_ptr<WMove>& move) {
    SqlTransaction transaction(db());
    return exlogELSetsDeleteForDate(move->date, move->num) && exlogInsertSetsInMoves({move}) &&
           transaction.commit();
}

bool KVModel::exlogELMoveUpdate(const std::shared_ptr<WMove>& move) {
    SqlTransaction transaction(db());
    return exlogUpdateMoveHdrs({move}) && exlogELSetsDeleteForDate(move->date, move->num) &&
           exlogInsertSetsInMoves({move}) && transaction.commit();
}

bool KVModel::exlogELMoveInsert(const std::shared_ptr<WMove>& move) {
    return exlogELMovesInsert({move});
}

// The moves must all belong to one session: the date of the first numbered move is used for
// deleting every move's old sets, while the inserts use each move's own date.
bool KVModel::exlogELMovesUpdate(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!exlogUpdateMoveHdrs(moves)) return false;
    fnd::AbsTime date = 0;
    for (const auto& move : moves) {
        // A move numbered 0 has no sets to replace. If all are 0, date stays 0 and the insert is
        // skipped.
        if (move->num == 0) continue;
        if (date == 0) date = move->date;
        if (!exlogELSetsDeleteForDate(date, move->num)) return false;
    }
    if (date != 0 && !exlogInsertSetsInMoves(moves)) return false;
    return transaction.commit();
}

bool KVModel::exlogELMovesInsert(const MoveList& moves) {
    SqlTransaction transaction(db());
    return exlogInsertMoveHdrs(moves) && exlogInsertSetsInMoves(moves) && transaction.commit();
}

// Opens no transaction and sets no change mark; the callers here take care of both.
bool KVModel::exlogELSetsDeleteForDate(fnd::AbsTime date, int moveNum) {
    return exec("DELETE FROM exlogset WHERE dt=? AND movenum=?", logsql::stored(date), moveNum);
}

bool KVModel::exlogELDayHdrDelete(fnd::AbsTime date) {
    return exec("DELETE FROM wklog WHERE dt=?", logsql::stored(date));
}

// The result tells whether just the move went or, because it was the last one, the whole session.
// The numbers of the remaining moves are not closed up.
KVModel::MoveDeleted KVModel::exlogELMoveDelete(int moveNum, fnd::AbsTime date) {
    SqlTransaction transaction(db());
    if (!markLogChanged() || !exlogELSetsDeleteForDate(date, moveNum) ||
        !exec("DELETE FROM exlog WHERE dt=? AND movenum=?", logsql::stored(date), moveNum)) {
        return MoveDeleted::Failed;
    }
    bool movesLeft = false;
    {
        SqlStatement left(db_, "SELECT 1 FROM exlog WHERE dt=? LIMIT 1");
        // Without this check, a query that could not be prepared would look like a session with no
        // moves and lead to its header being deleted.
        if (!left.prepared()) return MoveDeleted::Failed;
        left.bindAll(logsql::stored(date));
        movesLeft = left.step();
    }
    if (!movesLeft) {
        // With no move left, any sets still stored under this date are cleared along with the
        // header.
        if (!exec("DELETE FROM exlogset WHERE dt=?", logsql::stored(date)) ||
            !exlogELDayHdrDelete(date)) {
            return MoveDeleted::Failed;
        }
    }
    if (!transaction.commit()) return MoveDeleted::Failed;
    return movesLeft ? MoveDeleted::Move : MoveDeleted::Session;
}

// The chain stops at the first failure and so never reaches the commit.
bool KVModel::exlogELDayDelete(fnd::AbsTime date) {
    SqlTransaction transaction(db());
    const std::int64_t key = logsql::stored(date);
    return markLogChanged() && exec("DELETE FROM exlogset WHERE dt=?", key) &&
           exec("DELETE FROM exlog WHERE dt=?", key) && exlogELDayHdrDelete(date) &&
           transaction.commit();
}

// Empties all three log tables; exercises and routines are not touched.
bool KVModel::exlogDelete() {
    SqlTransaction transaction(db());
    return markLogChanged() && sqlExecStatement("DELETE FROM exlogset") &&
           sqlExecStatement("DELETE FROM exlog") && sqlExecStatement("DELETE FROM wklog") &&
           transaction.commit();
}

// Called inside each writer's transaction, so the mark is stored together with the change it
// reports. Deleting an exercise sets the same property.
bool KVModel::markLogChanged() {
    return dbProp("cmpexout", "1");
}
