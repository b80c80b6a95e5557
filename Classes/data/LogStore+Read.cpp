/*
 * Loads whole sessions: the header, the moves with their exercises, and the sets. One path reads a
 * single session by its date, the other all sessions between two stored keys with range queries
 * instead of queries per session. Both read the moves first, then attach exercises through a
 * buffer so that an exercise used several times is one shared object, and then hand each set to
 * its move by number. The cardio share comes last, since it is worked out from the finished moves.
 */
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseRow.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/HrValue.h"
#include "Classes/entities/WMove.h"

LogStore::LogStore(UserDb& db, const Muscles& muscles, ExerciseStore& exercises,
                   MeasurementStore& measurements)
    : userDb_(db),
      db_(db.connection()),
      muscles_(muscles),
      exercises_(exercises),
      measurements_(measurements) {}

namespace {

// Passed in place of an exercise type to read the moves of all types.
constexpr int kAllTypes = -1;

// The header columns, then "duid,rem,hr,gps".
void readHeader(const SqlStatement& row, ELDay& day, int deviceUid) {
    // The header columns fill positions 0 to 9, so the extra ones start at 10.
    logsql::dayHeaderFromRow(row, 0, day);
    day.devuid = row.columnInt(10);
    // A stored 0 names no device, so the given device id takes its place.
    if (day.devuid == 0) day.devuid = deviceUid;
    day.descr = row.columnText(11);
    std::string hr = row.columnText(12);
    // Older files began the text with a point.
    if (!hr.empty() && hr.front() == '.') hr.erase(0, 1);
    LogStore::exlogDecodeHrRangesStr(hr, day.hrVals);
    // SQLite wants the blob fetched before its size, and the pointer is good only until the
    // statement moves on, so the bytes are copied into a vector.
    const auto* gps = static_cast<const std::uint8_t*>(sqlite3_column_blob(row.get(), 13));
    int bytes = sqlite3_column_bytes(row.get(), 13);
    // A NULL or empty blob leaves the day without GPS data.
    if (gps && bytes > 0) {
        day.gpsData = std::make_shared<GpsCombo>();
        day.gpsData->addStartTime(0, 0, 0, 0, std::vector<std::uint8_t>(gps, gps + bytes));
    }
}

// Loads the exercises of `ids` that the buffer lacks, with their muscles, by one query each for
// all of them rather than two per exercise, and appends them to the buffer.
void loadIntoBuffer(sqlite3* db, ExerciseStore& exercises, const std::vector<int>& ids,
                    ExerciseBuffer& buffer) {
    // A set drops repeated ids: for 7, 7 and 9 with 9 already in the buffer, only 7 is loaded.
    std::set<int> missing;
    for (int id : ids) {
        if (std::none_of(buffer.begin(), buffer.end(),
                         [id](const auto& ex) { return ex->idn == id; })) {
            missing.insert(id);
        }
    }
    // With nothing missing, no query with an empty id list is built.
    if (missing.empty()) return;
    std::vector<std::shared_ptr<Exercise>> loaded;
    {
        SqlStatement rows(db, std::string("SELECT ") + kExerciseColumns +
                                  ", descr FROM exercise WHERE id IN (" +
                                  sqlParameters(missing.size()) + ")");
        rows.bindList(sqlInts(std::vector<int>(missing.begin(), missing.end())));
        while (rows.step()) loaded.push_back(exerciseFromRow(rows, true));
    }
    exercises.exsLoadMss(loaded);
    buffer.insert(buffer.end(), loaded.begin(), loaded.end());
}

}  // namespace

// Looks in the buffer first and falls back to the store, adding what it finds there. The result is
// null if the store has no such exercise; that miss is not remembered, so the next call asks
// again.
std::shared_ptr<Exercise> LogStore::exerciseFromBuffer(int exIdn, ExerciseBuffer* bufExs) {
    if (bufExs) {
        auto found = std::find_if(bufExs->begin(), bufExs->end(),
                                  [exIdn](const auto& ex) { return ex->idn == exIdn; });
        if (found != bufExs->end()) return *found;
    }
    std::shared_ptr<Exercise> ex = exercises_.exByIdn(exIdn, false);
    if (ex && bufExs) bufExs->push_back(ex);
    return ex;
}

std::shared_ptr<ELDay> LogStore::exlogELDay(fnd::AbsTime date, ExerciseBuffer* bufExs) {
    return exlogELDay(date, kAllTypes, bufExs);
}

std::shared_ptr<ELDay> LogStore::exlogELCarDay(fnd::AbsTime date, ExerciseBuffer* bufExs) {
    return exlogELDay(date, 4, bufExs);
}

// The result is never null. If the date does not own its stored time, or a statement cannot be
// prepared, the day comes back with its date and whatever was read up to then.
std::shared_ptr<ELDay> LogStore::exlogELDay(fnd::AbsTime date, int exTypes,
                                            ExerciseBuffer* bufExs) {
    auto day = std::make_shared<ELDay>();
    day->date = date;
    // The rows of a stored time shared by two keys belong to the key that it reads back as.
    if (!ownsStoredTime(date)) return day;
    double key = toDbTime(date);
    {
        // The day's three reads run once per session of a long page: their statements are kept.
        SqlStatement header(db_, std::string("SELECT ") + logsql::kDayHeaderColumns +
                                     ",duid,rem,hr,gps FROM wklog WHERE dt=?");
        if (!header.prepared()) return day;
        header.bindDouble(1, key);
        // Without a header row the day keeps its defaults, and its moves are still read.
        if (header.step()) readHeader(header, *day, userDb_.deviceUid());
    }
    WMoveList moves;
    {
        // The type filter is a subquery so that no exercise column can shadow a log column.
        std::string sql =
            std::string("SELECT ") + logsql::kMoveRowColumns +
            ",descr,links FROM exlog WHERE dt=?" +
            (exTypes == kAllTypes ? "" : " AND ex IN (SELECT id FROM exercise WHERE type=?)") +
            " ORDER BY movenum";
        SqlStatement rows(db_, sql);
        if (!rows.prepared()) return day;
        rows.bindDouble(1, key);
        if (exTypes != kAllTypes) rows.bindInt(2, exTypes);
        std::vector<int> exIds;
        while (rows.step()) {
            // exIds and moves grow together, so entry i of one belongs to entry i of the other.
            // The exercises are attached below by that index.
            exIds.push_back(rows.columnInt(0));
            auto move = wmoveFromExlogRow(rows, nullptr, 2, 1);
            // Given a list at once, so a move without stored sets has an empty list and the loop
            // over the sets can append without a check.
            move->sets.emplace();
            moves.push_back(std::move(move));
        }
        ExerciseBuffer local;
        // A caller who reads many days can pass one buffer to all calls; without it, this local
        // one serves a single call.
        if (!bufExs) bufExs = &local;
        loadIntoBuffer(userDb_.db(), exercises_, exIds, *bufExs);
        for (size_t i = 0; i < moves.size(); ++i)
            moves[i]->ex = exerciseFromBuffer(exIds[i], bufExs);
    }
    // Only the pointers are copied, so sets added below through `moves` also appear in the day.
    day->moves = moves;
    SqlStatement sets(db_, std::string("SELECT s.movenum,") + logsql::kSetRowColumns +
                               " FROM exlogset s WHERE s.dt=? ORDER BY s.movenum,s.setnum");
    if (!sets.prepared()) return day;
    sets.bindInt64(1, static_cast<std::int64_t>(key));
    while (sets.step()) {
        int num = sets.columnInt(0);
        auto move = std::find_if(moves.begin(), moves.end(),
                                 [num](const auto& m) { return m->num == num; });
        // Sets of moves that the type filter left out find no match and are dropped.
        if (move != moves.end()) (*move)->sets->push_back(logsql::setFromRow(sets, 1));
    }
    // The cardio share is not stored: it is what the moves read hold, as the store reckons it.
    SessionReckoning::ownShare(*day, SessionReckoning::Counted::Every);
    return day;
}

// Takes stored keys and includes both ends, unlike the ranges that stop before their end. If any
// of the three statements cannot be prepared, the result is empty rather than a list of
// half-filled sessions.
std::vector<std::shared_ptr<ELDay>> LogStore::storedSessions(std::int64_t from, std::int64_t to) {
    std::vector<std::shared_ptr<ELDay>> days;
    // These plain pointers stay valid because `days` owns the objects through shared pointers, so
    // its growth does not move them.
    std::map<std::int64_t, ELDay*> byKey;
    {
        // EXISTS leaves out sessions that have a header but no moves.
        SqlStatement headers(db_, std::string("SELECT ") + logsql::kDayHeaderColumns +
                                      ",dt FROM wklog w WHERE dt>=? AND dt<=? AND EXISTS "
                                      "(SELECT 1 FROM exlog e WHERE e.dt=w.dt) ORDER BY dt");
        if (!headers.prepared()) return {};
        headers.bindAll(from, to);
        while (headers.step()) {
            const std::int64_t key = headers.columnInt64(10);
            const fnd::AbsTime date = fromDbTimeOfStart(static_cast<fnd::AbsTime>(key));
            // As exlogELDay: a stored time two keys share is read by the one it reads back as.
            if (!ownsStoredTime(date)) continue;
            auto day = std::make_shared<ELDay>();
            day->date = date;
            logsql::dayHeaderFromRow(headers, 0, *day);
            day->moves.emplace();
            byKey[key] = day.get();
            days.push_back(std::move(day));
        }
    }
    std::map<std::pair<std::int64_t, int>, WMove*> moveByNum;
    {
        SqlStatement rows(db_, std::string("SELECT ") + logsql::kMoveRowColumns +
                                   ",descr,links FROM exlog WHERE dt>=? AND dt<=? "
                                   "ORDER BY dt,movenum");
        if (!rows.prepared()) return {};
        rows.bindAll(from, to);
        std::vector<int> exIds;
        WMoveList moves;
        while (rows.step()) {
            const auto day = byKey.find(rows.columnInt64(1));
            // Moves whose session was not taken up above, for want of a header or of its own
            // stored time, are skipped.
            if (day == byKey.end()) continue;
            exIds.push_back(rows.columnInt(0));
            auto move = wmoveFromExlogRow(rows, nullptr, 2, 1);
            move->sets.emplace();
            // Move numbers repeat from session to session, so the key is needed as well to find a
            // set's move.
            moveByNum[{day->first, move->num}] = move.get();
            // The day takes its copy of the pointer before the next line moves it away.
            day->second->moves->push_back(move);
            moves.push_back(std::move(move));
        }
        // One buffer serves all sessions, so an exercise found in many of them is loaded once.
        ExerciseBuffer exercises;
        loadIntoBuffer(userDb_.db(), exercises_, exIds, exercises);
        for (size_t i = 0; i < moves.size(); ++i)
            moves[i]->ex = exerciseFromBuffer(exIds[i], &exercises);
    }
    SqlStatement sets(db_, std::string("SELECT s.dt,s.movenum,") + logsql::kSetRowColumns +
                               " FROM exlogset s WHERE s.dt>=? AND s.dt<=? "
                               "ORDER BY s.dt,s.movenum,s.setnum");
    if (!sets.prepared()) return {};
    sets.bindAll(from, to);
    while (sets.step()) {
        const auto move = moveByNum.find({sets.columnInt64(0), sets.columnInt(1)});
        if (move != moveByNum.end()) move->second->sets->push_back(logsql::setFromRow(sets, 2));
    }
    // Runs when exercises and sets are in place for every day.
    for (const auto& day : days) SessionReckoning::ownShare(*day, SessionReckoning::Counted::Every);
    return days;
}
