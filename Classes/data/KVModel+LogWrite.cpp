#include "Classes/data/KVModel+LogSql.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/WMove.h"

namespace {

constexpr int kMoveRowsPerStatement = 201;
constexpr int kSetRowsPerStatement = 301;

using MoveList = std::vector<std::shared_ptr<WMove>>;

std::string keyWhere(fnd::AbsTime date) {
    return " WHERE dt=" + logsql::stored(date);
}

}  // namespace

bool KVModel::exlogInsertMoveHdrs(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    logsql::BulkInsert insert(logsql::moveInsertHead(), kMoveRowsPerStatement,
                              [this](const std::string& sql) { return sqlExecStatement(sql); });
    for (const auto& move : moves) {
        if (!insert.add(logsql::moveRowValues(*move))) return false;
    }
    return insert.finish() && transaction.commit();
}

bool KVModel::exlogUpdateMoveHdrs(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    for (const auto& move : moves) {
        if (!sqlExecStatement(logsql::moveUpdate(*move))) return false;
    }
    return transaction.commit();
}

bool KVModel::exlogInsertSetsInMoves(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    logsql::BulkInsert insert(logsql::setInsertHead(), kSetRowsPerStatement,
                              [this](const std::string& sql) { return sqlExecStatement(sql); });
    for (const auto& move : moves) {
        if (move->num < 1 || !move->sets) continue;
        int setnum = 0;
        for (const auto& set : *move->sets) {
            if (!insert.add(logsql::setRowValues(*move, *set, ++setnum))) return false;
        }
    }
    return insert.finish() && transaction.commit();
}

bool KVModel::exlogUpdateSetsInMoves(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!markLogChanged()) return false;
    for (const auto& move : moves) {
        if (!move->sets) continue;
        int setnum = 0;
        for (const auto& set : *move->sets) {
            if (!sqlExecStatement(logsql::setUpdate(*move, *set, ++setnum))) return false;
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

bool KVModel::exlogELMovesUpdate(const MoveList& moves) {
    SqlTransaction transaction(db());
    if (!exlogUpdateMoveHdrs(moves)) return false;
    std::string nums;
    fnd::AbsTime date = 0;
    for (const auto& move : moves) {
        if (move->num == 0) continue;
        if (nums.empty()) date = move->date;
        if (!nums.empty()) nums += ',';
        nums += logsql::integer(move->num);
    }
    if (date != 0) {
        if (!sqlExecStatement("DELETE FROM exlogset" + keyWhere(date) + " AND movenum IN (" + nums +
                              ")")) {
            return false;
        }
        if (!exlogInsertSetsInMoves(moves)) return false;
    }
    return transaction.commit();
}

bool KVModel::exlogELMovesInsert(const MoveList& moves) {
    SqlTransaction transaction(db());
    return exlogInsertMoveHdrs(moves) && exlogInsertSetsInMoves(moves) && transaction.commit();
}

bool KVModel::exlogELSetsDeleteForDate(fnd::AbsTime date, int moveNum) {
    return sqlExecStatement("DELETE FROM exlogset" + keyWhere(date) +
                            " AND movenum=" + logsql::integer(moveNum));
}

bool KVModel::exlogELDayHdrDelete(fnd::AbsTime date) {
    return sqlExecStatement("DELETE FROM wklog" + keyWhere(date));
}

KVModel::MoveDeleted KVModel::exlogELMoveDelete(int moveNum, fnd::AbsTime date) {
    SqlTransaction transaction(db());
    if (!markLogChanged() || !exlogELSetsDeleteForDate(date, moveNum) ||
        !sqlExecStatement("DELETE FROM exlog" + keyWhere(date) +
                          " AND movenum=" + logsql::integer(moveNum))) {
        return MoveDeleted::Failed;
    }
    bool movesLeft = false;
    {
        SqlStatement left(db(), "SELECT 1 FROM exlog" + keyWhere(date) + " LIMIT 1");
        if (!left.prepared()) return MoveDeleted::Failed;
        movesLeft = left.step();
    }
    if (!movesLeft) {
        if (!sqlExecStatement("DELETE FROM exlogset" + keyWhere(date)) ||
            !exlogELDayHdrDelete(date)) {
            return MoveDeleted::Failed;
        }
    }
    if (!transaction.commit()) return MoveDeleted::Failed;
    return movesLeft ? MoveDeleted::Move : MoveDeleted::Session;
}

bool KVModel::exlogELDayDelete(fnd::AbsTime date) {
    SqlTransaction transaction(db());
    return markLogChanged() && sqlExecStatement("DELETE FROM exlogset" + keyWhere(date)) &&
           sqlExecStatement("DELETE FROM exlog" + keyWhere(date)) && exlogELDayHdrDelete(date) &&
           transaction.commit();
}

bool KVModel::exlogDelete() {
    SqlTransaction transaction(db());
    return markLogChanged() && sqlExecStatement("DELETE FROM exlogset") &&
           sqlExecStatement("DELETE FROM exlog") && sqlExecStatement("DELETE FROM wklog") &&
           transaction.commit();
}

bool KVModel::markLogChanged() {
    return dbProp("cmpexout", "1");
}
