#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTimeRange.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/OrmLimit.h"
#include "Classes/entities/SaturatingInt.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"

MaximumStore::MaximumStore(UserDb& db, MeasurementStore& measurements)
    : userDb_(db), db_(db.connection()), measurements_(measurements) {}

namespace {

constexpr int kWeightId = 0;

// One logged move of a recalculation. Its row is matched by the stored `dt` as read, never by a
// conversion back from the move's absolute date.
struct LoggedMove {
    double storedDt = 0;
    std::shared_ptr<WMove> move;
    bool completed = false;
};

// The move columns and those of its exercise that every recalculation reads first.
constexpr const char* kMoveColumns =
    "exlog.dt,exlog.movenum,exlog.wgtunit,exercise.id,exercise.type,exercise.logvals,"
    "exercise.bdypcnt";
constexpr int kMoveColumnCount = 7;

// Builds the move of the current row, sharing one exercise record per exercise id.
LoggedMove moveOfRow(const SqlStatement& row, std::map<int, std::shared_ptr<Exercise>>& exercises) {
    const int exId = row.columnInt(3);
    std::shared_ptr<Exercise>& ex = exercises[exId];
    if (!ex) {
        ex = std::make_shared<Exercise>();
        ex->idn = exId;
        ex->exType = row.columnInt(4);
        ex->logvals = row.columnInt(5);
        ex->bdyPcnt = row.columnInt(6);
    }
    LoggedMove logged;
    logged.storedDt = row.columnDouble(0);
    logged.move = std::make_shared<WMove>(fromDbTime(logged.storedDt), row.columnInt(1), ex);
    logged.move->wgtunit = row.columnInt(2);
    logged.move->sets = WMove::SetList();
    return logged;
}

void readSets(SqlStatement& query, const LoggedMove& logged) {
    query.bindDouble(1, logged.storedDt);
    query.bindInt(2, logged.move->num);
    while (query.step()) {
        auto set = std::make_shared<WSet>();
        set->settype = query.columnInt(0);
        set->reps = query.columnDouble(1);
        set->weight = query.columnDouble(2);
        logged.move->sets->push_back(std::move(set));
    }
    query.reset();
}

// The latest weight on or before `t`, else the earliest after it; 0 without any.
double bodyWeightAt(const std::vector<DatedVals>& series, fnd::AbsTime t) {
    double weight = 0;
    for (const DatedVals& entry : series) {
        if (entry.date <= t) {
            weight = entry.getVals()[1];
        } else {
            if (weight == 0) weight = entry.getVals()[1];
            break;
        }
    }
    return weight;
}

DatedVals ormRecord(double storedDt, int moveNum, double value) {
    DatedVals record;
    record.date = fromDbTime(storedDt);
    record.tag = moveNum;
    record.getVals()[0] = value;
    return record;
}

}  // namespace

bool MaximumStore::needUpdateOrmReps() {
    int stored = userDb_.dbPropInt("1rmmaxrep");
    if (stored == 0) stored = kOrmMaxRepsDefault;
    return stored != userDb_.ormMaxReps();
}

void MaximumStore::setOrmMaxRepsIfNeeded() {
    int stored = userDb_.dbPropInt("1rmmaxrep");
    if (stored == 0) stored = kOrmMaxRepsDefault;
    const int limit = userDb_.ormMaxReps();
    if (stored == limit) return;

    // Only moves that can change: a lower limit can take an estimate away from a move with
    // longer sets, a higher one can give one to a move that lifted weight in longer sets.
    const char* where =
        limit < stored ? "exlog.maxrep>? AND exlog.orm>0" : "exlog.ttlwgt>0 AND exlog.ttlrep>?";
    SqlStatement select(db_.get(), std::string("SELECT ") + kMoveColumns +
                                       " FROM exlog JOIN exercise ON exlog.ex=exercise.id WHERE " +
                                       where);
    if (!select.prepared()) return;
    select.bindInt(1, limit < stored ? limit : stored);
    std::map<int, std::shared_ptr<Exercise>> exercises;
    std::vector<LoggedMove> moves;
    while (select.step()) moves.push_back(moveOfRow(select, exercises));

    SqlStatement sets(db_.get(),
                      "SELECT settype,reps,weight FROM exlogset WHERE dt=?1 AND movenum=?2 AND "
                      "reps<=?3",
                      SqlStatement::Report::Nothing);
    sets.bindInt(3, limit);
    for (const LoggedMove& logged : moves) readSets(sets, logged);

    const std::vector<DatedVals> series = measurements_.msrForExs(kWeightId, 0, userDb_.tdDate());
    SqlTransaction transaction(db_.get());
    SqlStatement update(db_.get(), "UPDATE exlog SET orm=? WHERE dt=? AND movenum=?",
                        SqlStatement::Report::Nothing);
    for (const LoggedMove& logged : moves) {
        WMove& move = *logged.move;
        move.calcStatsForBdyWgt(bodyWeightAt(series, move.date), limit);
        update.bindDouble(1, move.orm);
        update.bindDouble(2, logged.storedDt);
        update.bindInt(3, move.num);
        update.step();
        update.reset();
    }
    userDb_.dbProp("1rmmaxrep", std::to_string(limit));
    transaction.commit();
}

void MaximumStore::recalcBdyWgtExStatsFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    const BoundSql range = sqlTimeRange("exlog.dt", from, to);
    SqlStatement select(db_.get(), std::string("SELECT ") + kMoveColumns +
                                       " FROM exlog JOIN exercise ON exlog.ex=exercise.id WHERE 1" +
                                       range.sql);
    if (!select.prepared()) return;
    select.bindList(range.values);
    std::map<int, std::shared_ptr<Exercise>> exercises;
    std::vector<LoggedMove> moves;
    while (select.step()) moves.push_back(moveOfRow(select, exercises));

    SqlStatement sets(db_.get(),
                      "SELECT settype,reps,weight FROM exlogset WHERE dt=? AND movenum=?",
                      SqlStatement::Report::Nothing);
    for (const LoggedMove& logged : moves) readSets(sets, logged);

    const std::vector<DatedVals> series = measurements_.msrForExs(kWeightId, 0, userDb_.tdDate());
    const int limit = userDb_.ormMaxReps();
    SqlTransaction transaction(db_.get());
    SqlStatement update(db_.get(),
                        "UPDATE exlog SET orm=?,ttlwgt=?,maxwgt=? WHERE dt=? AND movenum=?",
                        SqlStatement::Report::Nothing);
    for (const LoggedMove& logged : moves) {
        WMove& move = *logged.move;
        // Without its sets a move cannot be recomputed; its stored figures stay.
        if (move.sets->empty()) continue;
        move.calcStatsForBdyWgt(bodyWeightAt(series, move.date), limit);
        update.bindDouble(1, move.orm);
        update.bindDouble(2, move.ttlwgt);
        update.bindDouble(3, move.maxwgt);
        update.bindDouble(4, logged.storedDt);
        update.bindInt(5, move.num);
        update.step();
        update.reset();
    }
    userDb_.dbProp("1rmmaxrep", std::to_string(limit));
    transaction.commit();
}

void MaximumStore::recalcBdyWgtExStatsForDate(fnd::AbsTime date) {
    if (date == 0) {
        recalcBdyWgtExStatsFromDate(0, 0);
        return;
    }
    const std::int64_t profile = sqlWhole(toDbTime(1.0));
    const std::int64_t stored = MeasurementStore::msrStoredTime(date);
    const fnd::AbsTime previous = fromDbTime(
        userDb_.queryDouble("SELECT MAX(dt) FROM msr WHERE idn=? AND dt<>? AND val<>0 AND dt<?", 0,
                            kWeightId, profile, stored));
    const fnd::AbsTime next = fromDbTime(
        userDb_.queryDouble("SELECT MIN(dt) FROM msr WHERE idn=? AND dt<>? AND val<>0 AND dt>?", 0,
                            kWeightId, profile, stored));
    recalcBdyWgtExStatsFromDate(previous, next);
}

void MaximumStore::recalcMinMaxExStatsFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    const std::vector<DatedVals> series = measurements_.msrForExs(kWeightId, 0, userDb_.tdDate());
    const int limit = userDb_.ormMaxReps();
    const BoundSql moveRange = sqlTimeRange("exlog.dt", from, to);
    SqlStatement select(
        db_.get(),
        std::string("SELECT ") + kMoveColumns +
            ",exlog.ttlwgt,exlog.ttlrep,exlog.ttldst,exlog.ttltm FROM exlog JOIN exercise "
            "ON exlog.ex=exercise.id WHERE 1" +
            moveRange.sql + " ORDER BY exlog.dt");
    if (!select.prepared()) return;
    select.bindList(moveRange.values);
    std::map<int, std::shared_ptr<Exercise>> exercises;
    std::vector<LoggedMove> moves;
    std::map<std::pair<double, int>, size_t> indexOf;
    while (select.step()) {
        LoggedMove logged = moveOfRow(select, exercises);
        WMove& move = *logged.move;
        move.ttlwgt = select.columnDouble(kMoveColumnCount);
        move.ttlrep = saturatingInt(std::trunc(select.columnDouble(kMoveColumnCount + 1)));
        move.ttldst = select.columnDouble(kMoveColumnCount + 2);
        move.ttltm = select.columnDouble(kMoveColumnCount + 3);
        move.sets.reset();
        indexOf.emplace(std::make_pair(logged.storedDt, move.num), moves.size());
        moves.push_back(std::move(logged));
    }

    auto complete = [&](LoggedMove& logged) {
        logged.move->calcStatsForBdyWgt(bodyWeightAt(series, logged.move->date), limit);
        logged.completed = true;
    };
    const BoundSql setRange = sqlTimeRange("dt", from, to);
    SqlStatement sets(db_.get(),
                      "SELECT dt,movenum,settype,reps,weight,dst,tm FROM exlogset WHERE 1" +
                          setRange.sql + " ORDER BY dt,movenum,setnum",
                      SqlStatement::Report::Nothing);
    sets.bindList(setRange.values);
    LoggedMove* current = nullptr;
    std::pair<double, int> currentKey;
    while (sets.step()) {
        const std::pair<double, int> key(sets.columnDouble(0), sets.columnInt(1));
        if (!current || key != currentKey) {
            if (current && !current->completed) complete(*current);
            auto found = indexOf.find(key);
            current = found == indexOf.end() ? nullptr : &moves[found->second];
            currentKey = key;
        }
        if (!current) continue;
        auto set = std::make_shared<WSet>();
        set->settype = sets.columnInt(2);
        set->reps = sets.columnDouble(3);
        set->weight = sets.columnDouble(4);
        set->dst = sets.columnDouble(5);
        set->tm = sets.columnDouble(6);
        if (!current->move->sets) current->move->sets = WMove::SetList();
        current->move->sets->push_back(std::move(set));
    }
    if (current && !current->completed) complete(*current);

    SqlTransaction transaction(db_.get());
    SqlStatement update(db_.get(),
                        "UPDATE exlog SET ttlwgt=?,minwgt=?,maxwgt=?,ttlrep=?,minrep=?,maxrep=?,"
                        "ttldst=?,mindst=?,maxdst=?,ttltm=?,mintm=?,maxtm=? WHERE dt=? AND "
                        "movenum=?",
                        SqlStatement::Report::Nothing);
    for (LoggedMove& logged : moves) {
        if (!logged.completed) complete(logged);
        const WMove& m = *logged.move;
        const double values[] = {m.ttlwgt,         m.minwgt,         m.maxwgt, double(m.ttlrep),
                                 double(m.minrep), double(m.maxrep), m.ttldst, m.mindst,
                                 m.maxdst,         m.ttltm,          m.mintm,  m.maxtm};
        int param = 1;
        for (double value : values) update.bindDouble(param++, value);
        update.bindDouble(param++, logged.storedDt);
        update.bindInt(param, m.num);
        update.step();
        update.reset();
    }
    transaction.commit();
}

std::vector<DatedVals> MaximumStore::actOrmForEx(int exId, fnd::AbsTime from, int lastN) {
    // ?1 the exercise, ?2 the lower bound when there is one, ?3 the count.
    const std::string lower = from != 0 ? " AND dt>=?2" : "";
    std::vector<DatedVals> records;
    auto bindQuery = [&](SqlStatement& query) {
        query.bindInt(1, exId);
        if (from != 0) query.bindInt64(2, MeasurementStore::msrStoredTime(from));
        query.bindInt(3, lastN);
    };

    bool atFrom = false;
    {
        SqlStatement query(db_.get(),
                           "SELECT dt,movenum,ormact FROM exlog WHERE ex=?1 AND ormact<>0" + lower +
                               " ORDER BY dt DESC LIMIT ?3");
        if (!query.prepared()) return records;
        bindQuery(query);
        while (query.step()) {
            if (query.columnDouble(0) == toDbTime(from)) atFrom = true;
            records.push_back(
                ormRecord(query.columnDouble(0), query.columnInt(1), query.columnDouble(2)));
        }
    }
    if (!atFrom && from != 0) {
        SqlStatement query(db_.get(),
                           "SELECT dt,movenum,ormact FROM exlog WHERE ex=? AND dt<? AND ormact<>0 "
                           "ORDER BY dt DESC LIMIT 1");
        if (!query.prepared()) return records;
        query.bindAll(exId, MeasurementStore::msrStoredTime(from));
        if (query.step()) {
            records.push_back(
                ormRecord(query.columnDouble(0), query.columnInt(1), query.columnDouble(2)));
        }
    }
    SqlStatement query(db_.get(), "SELECT dt,movenum FROM exlog WHERE ex=?1 AND ormact=0" + lower +
                                      " ORDER BY dt DESC LIMIT ?3");
    bindQuery(query);
    while (query.step()) {
        DatedVals record = ormRecord(query.columnDouble(0), query.columnInt(1), 0);
        auto later = std::find_if(records.begin(), records.end(),
                                  [&](const DatedVals& r) { return r.date < record.date; });
        records.insert(later, record);
    }
    return records;
}

void MaximumStore::saveActOrms(const std::vector<DatedVals>& records, int exId) {
    if (records.empty()) return;
    SqlTransaction transaction(db_.get());
    for (const DatedVals& record : records) {
        userDb_.exec("UPDATE exlog SET ormact=? WHERE ex=? AND dt=? AND movenum=?",
                     sqlReal(record.getVals()[0]), exId,
                     MeasurementStore::msrStoredTime(record.date), record.tag);
    }
    transaction.commit();
}

bool MaximumStore::actOrmExistsForEx(int exId) {
    return userDb_.queryExists("SELECT 1 FROM exlog WHERE ex=? AND ormact<>0 LIMIT 1", exId);
}

std::set<int> MaximumStore::exIdsWithActOrm() {
    std::set<int> ids;
    SqlStatement query(db_.get(), "SELECT DISTINCT ex FROM exlog WHERE ormact<>0");
    while (query.step()) ids.insert(query.columnInt(0));
    return ids;
}

std::map<int, DatedVals> MaximumStore::bestOrmForExIds(const std::vector<int>& exIds,
                                                       fnd::AbsTime toDate, int lastDays) {
    std::map<int, DatedVals> best;
    const fnd::AbsTime dayStart = WsUtils::dateRemoveTime(toDate);
    // Of equal estimates the earliest counts, so that the page names one date whatever the plan.
    SqlStatement query(db_.get(),
                       "SELECT dt,orm FROM exlog WHERE ex=? AND orm<>0 AND dt>=? AND dt<? ORDER BY "
                       "orm DESC,dt LIMIT 1");
    if (!query.prepared()) return best;
    for (int exId : exIds) {
        query.bindInt(1, exId);
        query.bindDouble(2, toDbTime(OrmHistory::windowStart(dayStart, lastDays)));
        query.bindDouble(3, toDbTime(dayStart));
        if (query.step()) {
            DatedVals record;
            record.date = fromDbTime(query.columnDouble(0));
            record.getVals()[0] = query.columnDouble(1);
            best[exId] = record;
        }
        query.reset();
    }
    return best;
}

OrmHistory MaximumStore::ormHistory(fnd::AbsTime first, fnd::AbsTime last, int lastDays) {
    OrmHistory history(OrmHistory::windowStart(WsUtils::dateRemoveTime(first), lastDays),
                       WsUtils::dateRemoveTime(last));
    SqlStatement query(
        db_.get(), "SELECT ex,dt,orm FROM exlog WHERE orm<>0 AND dt>=? AND dt<? ORDER BY ex,dt");
    if (!query.prepared()) return history;
    query.bindDouble(1, toDbTime(history.from()));
    query.bindDouble(2, toDbTime(history.to()));
    while (query.step())
        history.add(query.columnInt(0), query.columnDouble(1), query.columnDouble(2));
    return history;
}
