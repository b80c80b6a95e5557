/*
 * Holds the steps of a database upgrade that need more than a fixed script: recomputed figures,
 * renumbered rows, new uids and values that depend on the time zone or the interface language. The
 * steps that rewrite many rows first collect what they need in memory and write afterwards, so no
 * query is still reading a table while it changes. Two steps fill placeholders in script texts and
 * pass them to sqlExecScript. The rounding of schedule-day uids sets up the numbering by which
 * logged sessions name their day and slot.
 */
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "Classes/data/CardioMetCodes.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// Stored times travel in statements as whole seconds.
std::string seconds(double value) {
    // With "%.0f" the value is rounded and has no decimals: 1234.6 becomes "1235", where
    // std::to_string would give "1234.600000".
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty text is found at every
// position.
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

// Recomputes orm, ttlwgt and maxwgt of the logged moves from their stored sets. Each move is
// rebuilt as a WMove with just its date, unit and sets, calculated with a body weight of 0, and
// written back by exercise and date.
void KVModel::upgRecalcLogMoveStats() {
    struct Row {
        int ex;
        double dt;
        int unit;
    };
    std::vector<Row> rows;
    {
        SqlStatement moves(db(), "SELECT ex, dt, wgtunit FROM exlog");
        while (moves.step()) {
            rows.push_back({moves.columnInt(0), moves.columnDouble(1), moves.columnInt(2)});
        }
    }
    for (const Row& row : rows) {
        WMove move(row.dt, 0, nullptr);
        move.wgtunit = row.unit;
        // The list has to exist before sets are added; a move without stored sets is calculated
        // with an empty one.
        move.sets.emplace();
        // Sets are stored under date and move number, not under the exercise, so the number is
        // looked up in exlog first.
        SqlStatement sets(db(),
                          "SELECT reps, weight FROM exlogset WHERE dt = ? AND movenum IN "
                          "(SELECT movenum FROM exlog WHERE ex = ? AND dt = ?) ORDER BY setnum");
        sets.bindDouble(1, row.dt);
        sets.bindInt(2, row.ex);
        sets.bindDouble(3, row.dt);
        while (sets.step()) {
            auto set = std::make_shared<WSet>();
            set->reps = sets.columnDouble(0);
            set->weight = sets.columnDouble(1);
            move.sets->push_back(std::move(set));
        }
        move.calcStatsForBdyWgt(0);
        SqlStatement update(db(),
                            "UPDATE exlog SET orm = ?, ttlwgt = ?, maxwgt = ? "
                            "WHERE ex = ? AND dt = ?");
        update.bindDouble(1, move.orm);
        update.bindDouble(2, move.ttlwgt);
        update.bindDouble(3, move.maxwgt);
        update.bindInt(4, row.ex);
        update.bindDouble(5, row.dt);
        update.execute();
    }
}

// Gives the moves of each date the numbers 1, 2, 3 and so on in their present order. Numbers 1, 3,
// 4 become 1, 2, 3: the first row is left alone, and the other two are written as changes.
void KVModel::upgRenumberLogMoves() {
    struct Change {
        double dt;
        int ex;
        int movenum;
    };
    std::vector<Change> changes;
    {
        SqlStatement moves(db(), "SELECT dt, ex, movenum FROM exlog ORDER BY dt, movenum");
        double day = 0;
        int counter = 0;
        bool first = true;
        while (moves.step()) {
            double dt = moves.columnDouble(0);
            counter = (first || dt != day) ? 1 : counter + 1;
            first = false;
            day = dt;
            if (moves.columnInt(2) != counter) changes.push_back({dt, moves.columnInt(1), counter});
        }
    }
    // Numbers only fall, and rows are visited in ascending order, so a new number never meets a
    // row of the same day still waiting for its own.
    for (const Change& change : changes) {
        sqlExecStatement("UPDATE exlog SET movenum = " + std::to_string(change.movenum) +
                         " WHERE ex = " + std::to_string(change.ex) +
                         " AND dt = " + seconds(change.dt));
    }
}

// Gives a uid to the rows that still have 0, so rows that already have one keep it and a second
// run changes nothing for them. Rows of wday are addressed by wk and num, those of other tables by
// id.
void KVModel::upgAssignUids(const std::string& table, const std::string& subject) {
    SqlTransaction transaction(db());
    if (table == "wday") {
        std::vector<std::pair<int, int>> days;
        {
            SqlStatement rows(db(), "SELECT wk, num FROM wday WHERE uid = 0");
            while (rows.step()) days.emplace_back(rows.columnInt(0), rows.columnInt(1));
        }
        for (auto [wk, num] : days) {
            sqlExecStatement("UPDATE wday SET uid = " +
                             std::to_string(KVUtils::uidForDevice(deviceUid_, subject)) +
                             " WHERE wk = " + std::to_string(wk) +
                             " AND num = " + std::to_string(num));
        }
    } else {
        std::vector<int> ids;
        {
            SqlStatement rows(db(), "SELECT id FROM " + table + " WHERE uid = 0");
            while (rows.step()) ids.push_back(rows.columnInt(0));
        }
        for (int id : ids) {
            sqlExecStatement("UPDATE " + table + " SET uid = " +
                             std::to_string(KVUtils::uidForDevice(deviceUid_, subject)) +
                             " WHERE id = " + std::to_string(id));
        }
    }
    transaction.commit();
}

// One offset, the one in force at the moment of the upgrade, is put into the whole script,
// whatever the dates of the rows it works on.
void KVModel::upgRunZoneOffsetScript() {
    std::string script = updateScriptText("kvDbUpdateV41");
    int offset = fnd::TimeZone::current().offsetAt(fnd::clock().now());
    sqlExecScript(replaceAll(script, "[ZONE_OFFSET]", std::to_string(offset)));
}

void KVModel::upgRepairDaylightSaving() {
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
    // The script runs twice, with 0 and then with the first transition as its lower bound; the
    // upper bound is the second transition both times. In Berlin, for instance, the clocks changed
    // in March and October 2011.
    for (double from : {0.0, t1}) {
        sqlExecScript(
            replaceAll(replaceAll(script, "[DT_FROM]", seconds(from)), "[DT_TO]", seconds(t2)));
    }
}

// Steps back by 10 and rounds down to a multiple of 10, in unsigned arithmetic: 1237 gives 1227
// and then 1220, while 15 gives 5, which is raised to 10. A uid of 5 wraps to 4294967291 and ends
// as -6. The result is never 0, which stands for no day. Rounding is not repeatable, as 1220 would
// become 1210, so a uid may pass through here once only.
std::int32_t KVModel::roundSchDayUid(std::int32_t uid) {
    std::uint32_t w = static_cast<std::uint32_t>(uid) - 10u;
    if (w <= 10u) w = 10u;
    return static_cast<std::int32_t>(w - w % 10u);
}

// Rounds the uids of all schedule days and moves the latest sessions over to the new numbering. A
// session gets the rounded uid plus its place in the day: the third session of a day with uid 1237
// stores 1220 + 2 = 1222, which schLoadDates reads as slot 2 of day 1220.
void KVModel::upgRoundSchDayUids() {
    // The whole mapping is read before anything is written and rows are rewritten by rowid, so a
    // rounded uid that equals another row's old uid never sends that row through twice.
    std::vector<std::pair<std::int64_t, std::int32_t>> days;
    std::set<std::int32_t> oldUids;
    {
        SqlStatement rows(db(), "SELECT rowid, uid FROM schday");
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
        SqlStatement rows(db(), "SELECT dt, sduid FROM wklog ORDER BY dt DESC");
        // The limit of 30 counts sessions that refer to an existing schedule day; others are
        // passed over without using it up.
        while (rows.step() && sessions.size() < 30) {
            std::int32_t sduid = rows.columnInt(1);
            if (oldUids.count(sduid)) sessions.push_back({rows.columnDouble(0), sduid});
        }
    }
    SqlTransaction transaction(db());
    for (auto [rowid, uid] : days) {
        sqlExecStatement("UPDATE schday SET uid = " + std::to_string(roundSchDayUid(uid)) +
                         " WHERE rowid = " + std::to_string(rowid));
    }
    for (const Session& session : sessions) {
        int s = ELDay::sessionNumForDateTime(fromDbTime(session.dt));
        // There are four slots, so a session with a number outside 1 to 4 keeps its old reference.
        if (s < 1 || s > 4) continue;
        sqlExecStatement(
            "UPDATE wklog SET sduid = " + std::to_string(roundSchDayUid(session.sduid) + s - 1) +
            " WHERE dt = " + seconds(session.dt));
    }
    transaction.commit();
}

// Turns an age stored under idn 1000 into a birthday. Values from above 0 to below 1000 are taken
// as ages; without such a row nothing changes.
void KVModel::upgRepairBirthday() {
    int error = 1;
    double age =
        sqlDouble("SELECT val FROM msr WHERE idn = 1000 AND val > 0 AND val < 1000", 0, &error);
    if (error) return;
    fnd::AbsTime dayAgo = fnd::clock().now() - 86400;
    // The cast drops the fraction, so 34.9 counts as 34 years.
    fnd::AbsTime birthday = WsUtils::birthdayFromAge(static_cast<std::int64_t>(age), dayAgo);
    SqlTransaction transaction(db());
    // All rows of idn 1000 give way to a single one. The commit depends on both statements, so the
    // age is not given up unless the birthday was inserted.
    if (sqlExecStatement("DELETE FROM msr WHERE idn = 1000") &&
        sqlExecStatement("INSERT INTO msr (dt, idn, val, units, src, conf) VALUES (" +
                         seconds(toDbTime(1.0)) + ", 1000, " + seconds(birthday) + ", 1, 0, '')")) {
        transaction.commit();
    }
}

// Empties the stored language only when it and the interface language both equal the code; a
// different stored choice stays.
void KVModel::upgCheckLang(const std::string& code) {
    std::string language = interfaceLanguage();
    if (language == code && dbPropRead("lang").value_or("") == code) dbProp("lang", "");
}

void KVModel::upgWriteMetCodes() {
    for (const CardioCodes& entry : kCardioCodes) {
        std::shared_ptr<Exercise> ex = exByIdn(entry.exIdn, false);
        if (!ex) continue;
        // The conf text is encoded from the exercise object as a whole, so the codes must be set
        // before the update is built.
        ex->metCodes = entry.codes;
        sqlExecStatement("UPDATE exercise SET conf = " + KVUtils::strQuoteForSQL(ex->encodeConf()) +
                         " WHERE id = " + std::to_string(entry.exIdn));
    }
}
