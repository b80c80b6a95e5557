/*
 * Writes and deletes moves, their sets and session headers in the tables exlog, exlogset and
 * wklog. The writers of moves and sets open a transaction, set the change mark, run their
 * statements and commit last, so returning early commits nothing. The composite writes open an
 * outer transaction and call the simpler ones, whose own transactions then nest inside it. The two
 * helpers that delete a move's sets or a session header open none and rely on their callers for
 * it.
 */
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/WMove.h"

namespace {

constexpr int kMoveRowsPerStatement = 201;
constexpr int kSetRowsPerStatement = 301;

using MoveList = std::vector<std::shared_ptr<WMove>>;

}  // namespace

bool LogStore::exlogInsertMoveHdrs(const MoveList& moves) {
    SqlTransaction transaction(db_.get());
    if (!markLogChanged()) return false;
    SqlBulkInsert insert(db_, logsql::moveInsertHead(), logsql::moveInsertColumns(),
                         kMoveRowsPerStatement);
    for (const auto& move : moves) {
        if (!insert.add(logsql::moveRowValues(*move))) return false;
    }
    // finish() has to run before commit(), so that rows the bulk insert has yet to write still
    // belong to the transaction; if it fails, the commit is skipped.
    return insert.finish() && transaction.commit();
}

bool LogStore::exlogUpdateMoveHdrs(const MoveList& moves) {
    SqlTransaction transaction(db_.get());
    if (!markLogChanged()) return false;
    for (const auto& move : moves) {
        if (!userDb_.execList(logsql::moveUpdate(), logsql::moveUpdateValues(*move))) return false;
    }
    return transaction.commit();
}

bool LogStore::exlogInsertSetsInMoves(const MoveList& moves) {
    SqlTransaction transaction(db_.get());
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

bool LogStore::exlogUpdateSetsInMoves(const MoveList& moves) {
    SqlTransaction transaction(db_.get());
    if (!markLogChanged()) return false;
    for (const auto& move : moves) {
        if (!move->sets) continue;
        // Numbers are counted again from the list position and must agree with those given at
        // insertion: the third set in the list is written as set 3.
        int setnum = 0;
        for (const auto& set : *move->sets) {
            if (!userDb_.execList(logsql::setUpdate(),
                                  logsql::setUpdateValues(*move, *set, ++setnum))) {
                return false;
            }
        }
    }
    return transaction.commit();
}

// Deletes and inserts again because the number of sets may differ: with five sets stored and three
// in memory, an update in place would leave sets 4 and 5 behind. The change mark comes from
// exlogInsertSetsInMoves, as the delete does not set it.
bool LogStore::exlogELMoveReplaceSets(const std::shared_ptr<WMove>& move) {
    SqlTransaction transaction(db_.get());
    return exlogELSetsDeleteForDate(move->date, move->num) && exlogInsertSetsInMoves({move}) &&
           transaction.commit();
}

bool LogStore::exlogELMoveInsert(const std::shared_ptr<WMove>& move) {
    return exlogELMovesInsert({move});
}

bool LogStore::exlogELMovesUpdate(const MoveList& moves) {
    SqlTransaction transaction(db_.get());
    if (!exlogUpdateMoveHdrs(moves)) return false;
    fnd::AbsTime date = 0;
    for (const auto& move : moves) {
        if (move->num == 0) continue;
        // The date of the first move not numbered 0 serves for every delete, so the list must hold
        // moves of a single session.
        if (date == 0) date = move->date;
        if (!exlogELSetsDeleteForDate(date, move->num)) return false;
    }
    // The date is still 0 when the list is empty or holds only moves numbered 0; no sets were
    // deleted then and none are inserted.
    if (date != 0 && !exlogInsertSetsInMoves(moves)) return false;
    return transaction.commit();
}

bool LogStore::exlogELMovesInsert(const MoveList& moves) {
    SqlTransaction transaction(db_.get());
    return exlogInsertMoveHdrs(moves) && exlogInsertSetsInMoves(moves) && transaction.commit();
}

bool LogStore::exlogELSetsDeleteForDate(fnd::AbsTime date, int moveNum) {
    return userDb_.exec("DELETE FROM exlogset WHERE dt=? AND movenum=?", logsql::stored(date),
                        moveNum);
}

bool LogStore::exlogELDayHdrDelete(fnd::AbsTime date) {
    return userDb_.exec("DELETE FROM wklog WHERE dt=?", logsql::stored(date));
}

LogStore::MoveDeleted LogStore::exlogELMoveDelete(int moveNum, fnd::AbsTime date) {
    SqlTransaction transaction(db_.get());
    if (!markLogChanged() || !exlogELSetsDeleteForDate(date, moveNum) ||
        !userDb_.exec("DELETE FROM exlog WHERE dt=? AND movenum=?", logsql::stored(date),
                      moveNum)) {
        return MoveDeleted::Failed;
    }
    bool movesLeft = false;
    {
        // Runs after the move's delete in the same transaction, so it sees only the moves that
        // remain. The inner block ends the statement's life before the deletes and the commit that
        // follow.
        SqlStatement left(db_, "SELECT 1 FROM exlog WHERE dt=? LIMIT 1");
        if (!left.prepared()) return MoveDeleted::Failed;
        left.bindAll(logsql::stored(date));
        movesLeft = left.step();
    }
    if (!movesLeft) {
        // Covers the whole date, so it also removes sets stored under move numbers that have no
        // row in exlog.
        if (!userDb_.exec("DELETE FROM exlogset WHERE dt=?", logsql::stored(date)) ||
            !exlogELDayHdrDelete(date)) {
            return MoveDeleted::Failed;
        }
    }
    if (!transaction.commit()) return MoveDeleted::Failed;
    return movesLeft ? MoveDeleted::Move : MoveDeleted::Session;
}

bool LogStore::exlogELDayDelete(fnd::AbsTime date) {
    SqlTransaction transaction(db_.get());
    const std::int64_t key = logsql::stored(date);
    return markLogChanged() && userDb_.exec("DELETE FROM exlogset WHERE dt=?", key) &&
           userDb_.exec("DELETE FROM exlog WHERE dt=?", key) && exlogELDayHdrDelete(date) &&
           transaction.commit();
}

bool LogStore::exlogDelete() {
    SqlTransaction transaction(db_.get());
    return markLogChanged() && userDb_.sqlExecStatement("DELETE FROM exlogset") &&
           userDb_.sqlExecStatement("DELETE FROM exlog") &&
           userDb_.sqlExecStatement("DELETE FROM wklog") && transaction.commit();
}

bool LogStore::markLogChanged() {
    // The writes call this inside their transactions, so the mark and the changed rows are kept or
    // dropped together.
    return userDb_.dbProp("cmpexout", "1");
}

bool LogStore::exlogDeleteStrayWkLogs() {
    return userDb_.sqlExecStatement(logsql::kDeleteStrayWkLogs);
}
