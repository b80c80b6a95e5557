/*
 * Multiplies the logged weights of a fixed list of exercises by a factor, up to and including a
 * given date, and stores the statistics of each move touched again. For each exercise it first
 * reads all moves and sets into memory, then updates them in a transaction of its own. A failure
 * therefore leaves the exercises before it corrected. Each call scales what is stored at that
 * moment, so two calls with factor 2 give four times the weight.
 */
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"

namespace {

// Built-in exercises whose logged weights were entered on another scale.
constexpr int kCorrectedExIds[] = {125, 341, 128, 48,  197, 53,  80,  248, 199, 50,  52,  74,  14,
                                   76,  104, 274, 318, 131, 155, 149, 83,  98,  105, 319, 307, 375,
                                   261, 262, 99,  156, 46,  79,  200, 219, 224, 353, 355, 356};

// Keeps the date just as the column gave it, so the updates match the row without a conversion
// there and back. `setnums` runs parallel to the move's set list: entry i names the row that set i
// was read from.
struct LoggedMove {
    double storedDt;
    std::shared_ptr<WMove> move;
    std::vector<int> setnums;  // stored number of each set, in list order
};

}  // namespace

bool LogStore::tmpExLogDmbX(double factor, fnd::AbsTime toDate) {
    std::vector<std::shared_ptr<Exercise>> exs;
    {
        const std::vector<int> ids(std::begin(kCorrectedExIds), std::end(kCorrectedExIds));
        SqlStatement statement(db_.get(),
                               "SELECT id, type, logvals, bdypcnt FROM exercise WHERE id IN (" +
                                   sqlParameters(ids.size()) + ")");
        statement.bindList(sqlInts(ids));
        while (statement.step()) {
            // Only these four fields are filled in, so code working on these moves cannot count on
            // the rest of the exercise.
            auto ex = std::make_shared<Exercise>();
            ex->idn = statement.columnInt(0);
            ex->exType = statement.columnInt(1);
            ex->logvals = statement.columnInt(2);
            ex->bdyPcnt = statement.columnInt(3);
            exs.push_back(std::move(ex));
        }
    }
    double lastDt = toDbTime(toDate);
    for (const auto& ex : exs) {
        std::vector<LoggedMove> moves;
        bool anySet = false;
        {
            // The inner block ends both reading statements before the updates of the same tables
            // start. The one for sets is prepared once and bound anew for each move.
            SqlStatement statement(db_.get(),
                                   "SELECT dt, movenum, wgtunit, orm FROM exlog WHERE ex=? "
                                   "ORDER BY dt, movenum");
            statement.bindInt(1, ex->idn);
            SqlStatement sets(db_.get(),
                              "SELECT setnum, reps, weight FROM exlogset WHERE dt=? AND "
                              "movenum=? ORDER BY setnum");
            while (statement.step()) {
                LoggedMove logged{statement.columnDouble(0),
                                  std::make_shared<WMove>(fromDbTime(statement.columnDouble(0)),
                                                          statement.columnInt(1), ex),
                                  {}};
                logged.move->wgtunit = statement.columnInt(2);
                logged.move->orm = statement.columnDouble(3);
                // Creates an empty list even for a move without sets, so the code below can use
                // the list without checking it.
                logged.move->sets.emplace();
                sets.reset();
                sets.bindDouble(1, logged.storedDt);
                sets.bindInt(2, logged.move->num);
                while (sets.step()) {
                    auto set = std::make_shared<WSet>();
                    set->reps = sets.columnDouble(1);
                    set->weight = sets.columnDouble(2);
                    logged.setnums.push_back(sets.columnInt(0));
                    logged.move->sets->push_back(std::move(set));
                }
                anySet = anySet || !logged.setnums.empty();
                moves.push_back(std::move(logged));
            }
        }
        // An exercise with no logged sets opens no transaction.
        if (!anySet) continue;
        SqlTransaction transaction(db_.get());
        // Stays false when all moves with sets lie after the last date; the transaction then
        // commits without updates and the log is not marked as changed.
        bool corrected = false;
        SqlStatement setUpdate(
            db_.get(), "UPDATE exlogset SET weight=? WHERE dt=? AND movenum=? AND setnum=?");
        SqlStatement moveUpdate(
            db_.get(), "UPDATE exlog SET orm=?, ttlwgt=?, maxwgt=? WHERE dt=? AND movenum=?");
        for (const LoggedMove& logged : moves) {
            // Leaving the loop is enough, since the moves are in date order and all that follow
            // are later still. A move dated exactly `lastDt` is still corrected.
            if (logged.storedDt > lastDt) break;
            // Without sets there is nothing to scale, and the totals this read left at 0 must not
            // overwrite the stored ones.
            if (logged.setnums.empty()) continue;
            corrected = true;
            WMove& move = *logged.move;
            for (size_t i = 0; i < move.sets->size(); ++i) {
                WSet& set = *(*move.sets)[i];
                // The set in memory is scaled too, not just the row, because calcStatsForBdyWgt
                // below works on the move in memory. With factor 2, a weight of 20 becomes 40 and
                // a weight of 0 stays 0.
                set.weight *= factor;
                setUpdate.reset();
                setUpdate.bindDouble(1, set.weight);
                setUpdate.bindDouble(2, logged.storedDt);
                setUpdate.bindInt(3, move.num);
                // The row's own number: a set list with a gap still updates the rows it was read
                // from.
                setUpdate.bindInt(4, logged.setnums[i]);
                if (!setUpdate.execute()) return false;
            }
            // Has to come after the loop over the sets, when all weights of the move are scaled;
            // its results are what the update below stores.
            move.calcStatsForBdyWgt(0, userDb_.ormMaxReps());
            moveUpdate.reset();
            moveUpdate.bindDouble(1, move.orm);
            moveUpdate.bindDouble(2, move.ttlwgt);
            moveUpdate.bindDouble(3, move.maxwgt);
            moveUpdate.bindDouble(4, logged.storedDt);
            moveUpdate.bindInt(5, move.num);
            if (!moveUpdate.execute()) return false;
        }
        // Changed weights change the statistics the comparison upload sends.
        if (corrected && !markLogChanged()) return false;
        // Committed once per exercise, so a false result does not mean that nothing was changed.
        if (!transaction.commit()) return false;
    }
    return true;
}
