/*
 * Changes rows of an open user database for the steps of its schema upgrade: log figures, move
 * numbers, uids, the birthday, the language mark and cardio codes. Steps that walk a table collect
 * its rows first and let that query end before they write, so no select runs over rows being
 * changed. The two zone steps instead fill bracketed placeholders in a script's text and give it
 * to sqlExecScript. During an upgrade the current handle is the scratch copy, which
 * updateDbIfNeeded opens before it runs the ladder.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "Classes/data/CardioMetCodes.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// Stored times travel in statements as whole seconds.
std::string seconds(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// Resumes the search behind the text just put in, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty text is found at each position and the loop would not
// end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

fnd::AbsTime localDate(int year, int month, int day) {
    fnd::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return fnd::Calendar::current().date(c);
}

}  // namespace

// Rebuilds each move in memory from its stored sets, lets calcStatsForBdyWgt work out the figures
// and writes them back by dt and movenum. It opens no transaction of its own.
void UpgradeStore::upgRecalcLogMoveStats() {
    struct Row {
        double dt;
        int movenum;
        int ex;
        int unit;
    };
    std::vector<Row> rows;
    {
        SqlStatement moves(db_.get(), "SELECT dt, movenum, ex, wgtunit FROM exlog");
        while (moves.step()) {
            rows.push_back({moves.columnDouble(0), moves.columnInt(1), moves.columnInt(2),
                            moves.columnInt(3)});
        }
    }
    for (const Row& row : rows) {
        // A move counts its sets only with an exercise; the exercise's own record is not needed
        // at a body weight of 0, and an old file's exercise table may not read as today's.
        auto ex = std::make_shared<Exercise>();
        ex->idn = row.ex;
        WMove move(row.dt, row.movenum, ex);
        move.wgtunit = row.unit;
        // The list is optional and must exist before the loop pushes into it; a move without sets
        // is still computed and written.
        move.sets.emplace();
        SqlStatement sets(db_.get(),
                          "SELECT reps, weight FROM exlogset WHERE dt = ? AND movenum = ? "
                          "ORDER BY setnum");
        sets.bindDouble(1, row.dt);
        sets.bindInt(2, row.movenum);
        while (sets.step()) {
            auto set = std::make_shared<WSet>();
            set->reps = sets.columnDouble(0);
            set->weight = sets.columnDouble(1);
            move.sets->push_back(std::move(set));
        }
        move.calcStatsForBdyWgt(0, userDb_.ormMaxReps());
        SqlStatement update(db_.get(),
                            "UPDATE exlog SET orm = ?, ttlwgt = ?, maxwgt = ? "
                            "WHERE dt = ? AND movenum = ?");
        update.bindDouble(1, move.orm);
        update.bindDouble(2, move.ttlwgt);
        update.bindDouble(3, move.maxwgt);
        update.bindDouble(4, row.dt);
        update.bindInt(5, row.movenum);
        update.execute();
    }
}

// Works in two passes because a direct move could land on a number still in use. A session
// numbered 0, 1, 2 has to become 1, 2, 3: widest is 3 and parked is 7, so its rows go to 7, 8, 9
// and from there to 1, 2, 3.
bool UpgradeStore::upgRenumberLogMoves() {
    struct Move {
        double dt;
        std::int64_t from;
        std::int64_t to;
    };
    // Every move of a session whose numbers are not 1, 2, 3 ... takes its place in that order.
    std::vector<Move> moves;
    std::int64_t widest = 0;
    {
        SqlStatement rows(db_.get(), "SELECT dt, movenum FROM exlog ORDER BY dt, movenum");
        std::vector<Move> session;
        bool renumber = false;
        // Keeps a session only when one of its moves is out of place, but then with all its moves,
        // because parking shifts every row of that dt.
        auto endSession = [&] {
            if (renumber) moves.insert(moves.end(), session.begin(), session.end());
            session.clear();
            renumber = false;
        };
        while (rows.step()) {
            double dt = rows.columnDouble(0);
            std::int64_t num = rows.columnInt64(1);
            if (!session.empty() && dt != session.back().dt) endSession();
            std::int64_t to = static_cast<std::int64_t>(session.size()) + 1;
            session.push_back({dt, num, to});
            renumber = renumber || num != to;
            widest = std::max({widest, num < 0 ? -num : num, to});
        }
        endSession();
    }
    if (moves.empty()) return true;
    // A move's sets go with it. Numbers that start at 0 rise, so the session's rows are first
    // parked beyond every old and new number, then each move and its sets take their new one.
    const std::int64_t parked = 2 * widest + 1;
    SqlTransaction transaction(db_.get());
    SqlStatement park[2] = {
        SqlStatement(db_.get(), "UPDATE exlog SET movenum = movenum + ? WHERE dt = ?"),
        SqlStatement(db_.get(), "UPDATE exlogset SET movenum = movenum + ? WHERE dt = ?")};
    SqlStatement place[2] = {
        SqlStatement(db_.get(), "UPDATE exlog SET movenum = ? WHERE dt = ? AND movenum = ?"),
        SqlStatement(db_.get(), "UPDATE exlogset SET movenum = ? WHERE dt = ? AND movenum = ?")};
    // The moves of a session stand together, so comparing with the entry before parks each dt
    // once; a second shift would put its rows where from + parked no longer finds them.
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i == 0 || moves[i].dt != moves[i - 1].dt) {
            for (SqlStatement& statement : park) {
                statement.bindInt64(1, parked);
                statement.bindDouble(2, moves[i].dt);
                if (!statement.execute()) return false;
                statement.reset();
            }
        }
    }
    for (const Move& move : moves) {
        for (SqlStatement& statement : place) {
            statement.bindInt64(1, move.to);
            statement.bindDouble(2, move.dt);
            statement.bindInt64(3, move.from + parked);
            if (!statement.execute()) return false;
            statement.reset();
        }
    }
    return transaction.commit();
}

// A uid of 0 marks a record without one. uidForDevice is called anew for each record, and the
// update finds the record by its key: wk and num for wday, id for the others.
void UpgradeStore::upgAssignUids(const std::string& table, const std::string& subject) {
    SqlTransaction transaction(db_.get());
    if (table == "wday") {
        std::vector<std::pair<int, int>> days;
        {
            SqlStatement rows(db_.get(), "SELECT wk, num FROM wday WHERE uid = 0");
            while (rows.step()) days.emplace_back(rows.columnInt(0), rows.columnInt(1));
        }
        for (auto [wk, num] : days) {
            userDb_.exec("UPDATE wday SET uid = ? WHERE wk = ? AND num = ?",
                         KVUtils::uidForDevice(userDb_.deviceUid(), subject), wk, num);
        }
    } else {
        // The other tables with uids, each keyed by its id.
        const char* keyed = table == "workout"    ? "workout"
                            : table == "exercise" ? "exercise"
                                                  : nullptr;
        // Another table name changes nothing. Only the literals chosen above enter the SQL text,
        // as a table name cannot be bound as a parameter.
        if (!keyed) return;
        std::vector<int> ids;
        {
            SqlStatement rows(db_.get(), std::string("SELECT id FROM ") + keyed + " WHERE uid = 0");
            while (rows.step()) ids.push_back(rows.columnInt(0));
        }
        for (int id : ids) {
            userDb_.exec(std::string("UPDATE ") + keyed + " SET uid = ? WHERE id = ?",
                         KVUtils::uidForDevice(userDb_.deviceUid(), subject), id);
        }
    }
    transaction.commit();
}

// Puts the offset in force at this moment into the script, one value for the whole text. When the
// resource is missing the text is empty and no statement runs.
void UpgradeStore::upgRunZoneOffsetScript() {
    std::string script = updateScriptText("kvDbUpdateV41");
    int offset = fnd::TimeZone::current().offsetAt(fnd::clock().now());
    userDb_.sqlExecScript(replaceAll(script, "[ZONE_OFFSET]", std::to_string(offset)));
}

// Runs the script twice with the same daylight offset: first with the bounds 0 and t2, then with
// t1 and t2. Each round fills a fresh copy, so the placeholders are still there for the second.
void UpgradeStore::upgRepairDaylightSaving() {
    fnd::TimeZone zone = fnd::TimeZone::current();
    fnd::AbsTime january = localDate(2011, 1, 1);
    fnd::AbsTime july = localDate(2011, 7, 1);
    std::optional<fnd::AbsTime> first = zone.nextTransition(january);
    std::optional<fnd::AbsTime> second = zone.nextTransition(july);
    // A zone without daylight saving has no transition: both bounds and the offset stay 0.
    double t1 = first ? toDbTime(*first) : 0;
    double t2 = second ? toDbTime(*second) : 0;
    std::string daylight = std::to_string(zone.daylightOffsetAt(july));
    std::string script =
        replaceAll(updateScriptText("kvDbUpdateV43"), "[DAYLIGHT_OFFSET]", daylight);
    for (double from : {0.0, t1}) {
        userDb_.sqlExecScript(
            replaceAll(replaceAll(script, "[DT_FROM]", seconds(from)), "[DT_TO]", seconds(t2)));
    }
}

// For a uid from 10 up, takes off 10 and clears the last digit, with 10 as the least result: 37
// gives 27 and then 20, while 15 gives 5 and is raised to 10. The cleared digit leaves room for
// the session number that upgRoundSchDayUids adds.
std::int32_t UpgradeStore::roundSchDayUid(std::int32_t uid) {
    std::uint32_t w = static_cast<std::uint32_t>(uid) - 10u;
    if (w <= 10u) w = 10u;
    return static_cast<std::int32_t>(w - w % 10u);
}

void UpgradeStore::upgRoundSchDayUids() {
    // The whole mapping is read before anything is written and rows are rewritten by rowid, so a
    // rounded uid that equals another row's old uid never sends that row through twice.
    std::vector<std::pair<std::int64_t, std::int32_t>> days;
    std::set<std::int32_t> oldUids;
    {
        SqlStatement rows(db_.get(), "SELECT rowid, uid FROM schday");
        while (rows.step()) {
            days.emplace_back(rows.columnInt64(0), rows.columnInt(1));
            oldUids.insert(rows.columnInt(1));
        }
    }
    struct Session {
        double dt;
        std::int32_t sduid;
    };
    std::vector<Session> sessions;
    {
        SqlStatement rows(db_.get(), "SELECT dt, sduid FROM wklog ORDER BY dt DESC");
        // The limit counts sessions that refer to a known schedule day, not rows read, so sessions
        // without one do not use up the 30.
        while (rows.step() && sessions.size() < 30) {
            std::int32_t sduid = rows.columnInt(1);
            if (oldUids.count(sduid)) sessions.push_back({rows.columnDouble(0), sduid});
        }
    }
    SqlTransaction transaction(db_.get());
    for (auto [rowid, uid] : days) {
        userDb_.exec("UPDATE schday SET uid = ? WHERE rowid = ?", roundSchDayUid(uid), rowid);
    }
    for (const Session& session : sessions) {
        int s = ELDay::sessionNumForDateTime(fromDbTime(session.dt));
        // Numbers 1 to 4 become the offsets 0 to 3: sduid 37 in session 3 turns into 20 + 2 = 22.
        // With another number the session keeps its old sduid.
        if (s < 1 || s > 4) continue;
        userDb_.exec("UPDATE wklog SET sduid = ? WHERE dt = ?",
                     roundSchDayUid(session.sduid) + s - 1, sqlWhole(session.dt));
    }
    transaction.commit();
}

// Reads a value between 0 and 1000 under idn 1000 as an age, makes a birthday of it and hands
// msrReplace the records stored under kBirthdayIdn together with the save of the new one.
void UpgradeStore::upgRepairBirthday() {
    int error = 1;
    double age = userDb_.sqlDouble(
        "SELECT val FROM msr WHERE idn = 1000 AND val > 0 AND val < 1000", 0, &error);
    // The flag is also set when no row lies in that range, so a database without such an age is
    // left as it is.
    if (error) return;
    fnd::AbsTime dayAgo = fnd::clock().now() - 86400;
    auto birthday = Msr::msrWithIdn(SessionReckoning::kBirthdayIdn);
    birthday->date = MsrProfile::kProfileDate;
    birthday->val = static_cast<double>(
        sqlWhole(WsUtils::birthdayFromAge(static_cast<std::int64_t>(age), dayAgo)));
    birthday->units = 1;
    MeasurementStore::MsrList gone;
    {
        SqlStatement rows(db_.get(), "SELECT dt FROM msr WHERE idn = ?");
        rows.bindAll(birthday->idn);
        while (rows.step()) {
            auto old = Msr::msrWithIdn(birthday->idn);
            old->date = fromDbTime(rows.columnDouble(0));
            gone.push_back(std::move(old));
        }
    }
    // Through the measurements' writes: the sessions read the birthday, and are reckoned with
    // the one repaired in the same change.
    measurements_.msrReplace(gone, [&] {
        measurements_.msrSave(*birthday);
        return measurements_.msrStored(birthday->idn, birthday->date);
    });
}

// The property is read only when the interface already uses `code`; a missing one counts as empty
// text and so does not match a non-empty code.
void UpgradeStore::upgCheckLang(const std::string& code) {
    std::string language = interfaceLanguage();
    if (language == code && userDb_.dbPropRead("lang").value_or("") == code)
        userDb_.dbProp("lang", "");
}

// An exercise that exByIdn does not find is skipped, not created. The codes are set before
// encodeConf is called, because conf is written as one text made from that object.
void UpgradeStore::upgWriteMetCodes() {
    for (const CardioCodes& entry : kCardioCodes) {
        std::shared_ptr<Exercise> ex = exercises_.exByIdn(entry.exIdn, false);
        if (!ex) continue;
        ex->metCodes = entry.codes;
        userDb_.exec("UPDATE exercise SET conf = ? WHERE id = ?", ex->encodeConf(), entry.exIdn);
    }
}
