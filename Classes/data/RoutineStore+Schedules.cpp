/*
 * Loads and saves the training schedule and matches logged sessions to its days. schLoad reads the
 * schedule, has wkLoadForIds fill in its routines and schLoadDates its last trained times. schSave
 * goes through schWrite, which replaces the stored schedule as a whole and gives new days a uid
 * from schNewDayUid. Loading dates and choosing uids both rest on the same numbering, in which one
 * number names a day and a slot.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlBulkInsert.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"

// A schedule-day uid is a multiple of 10 (as an unsigned number); a session logged from slot k
// of the day stores uid + k, so a stored reference names its day and slot.
static constexpr uint32_t kSlotSpan = 10;
// Slots 0 to 3 stand for the columns wduid1 to wduid4 and for the offsets added to a day's uid.
// The count must not exceed kSlotSpan, or the slots of one day would run into the next uid.
static constexpr int kSlots = 4;

// Takes the first row as the one schedule, which fits schDelete emptying the table before a write.
// Null means that none is stored.
std::shared_ptr<Schedule> RoutineStore::schLoad() {
    auto sch = std::make_shared<Schedule>();
    {
        SqlStatement statement(db_.get(), "SELECT id, stype FROM sch");
        if (!statement.step()) return nullptr;
        sch->idn = statement.columnInt(0);
        sch->stype = statement.columnInt(1);
    }
    {
        SqlStatement statement(db_.get(), "SELECT wk FROM schwk WHERE sch=?");
        statement.bindInt(1, sch->idn);
        while (statement.step()) sch->wkIds.push_back(statement.columnInt(0));
    }
    {
        SqlStatement statement(
            db_.get(),
            "SELECT uid, wduid1, wduid2, wduid3, wduid4 FROM schday WHERE sch=? ORDER BY num");
        statement.bindInt(1, sch->idn);
        while (statement.step()) {
            auto day = std::make_shared<SchDay>();
            day->uid = statement.columnInt(0);
            for (int slot = 0; slot < kSlots; ++slot) {
                day->wdUids()[slot] = statement.columnInt(1 + slot);
            }
            sch->orderedDays.push_back(std::move(day));
        }
    }
    wkLoadForIds(std::vector<int>(sch->wkIds.begin(), sch->wkIds.end()));
    // Comes after the days are read, because their uids make up the query.
    schLoadDates(*sch);
    return sch;
}

// Times are only set, not cleared: a day without logged sessions keeps the values it came with.
void RoutineStore::schLoadDates(Schedule& sch) {
    std::vector<SqlValue> refs;
    for (const auto& day : sch.orderedDays) {
        // A day not saved yet has no uid; sessions logged from no schedule day store 0.
        if (day->uid == 0) continue;
        for (int slot = 0; slot < kSlots; ++slot) {
            // The sum is done unsigned, as uids may be negative when signed: uid -6 is 4294967290,
            // slot 2 makes it 4294967292, and that is stored as -4.
            uint32_t ref = static_cast<uint32_t>(day->uid) + static_cast<uint32_t>(slot);
            refs.emplace_back(std::int64_t{static_cast<int32_t>(ref)});
        }
    }
    if (refs.empty()) return;
    SqlStatement statement(db_.get(), "SELECT sduid, MAX(dt) AS last FROM wklog WHERE sduid IN (" +
                                          sqlParameters(refs.size()) +
                                          ") GROUP BY sduid ORDER BY last");
    statement.bindList(refs);
    while (statement.step()) {
        fnd::AbsTime t = fromDbTime(statement.columnDouble(1));
        if (t == 0) continue;
        auto ref = static_cast<uint32_t>(statement.columnInt(0));
        // Splits the reference again: 1232 gives slot 2 and day uid 1230.
        auto slot = static_cast<int>(ref % kSlotSpan);
        auto dayUid = static_cast<int32_t>(ref - ref % kSlotSpan);
        // Keeps the index into lastDts in range if a uid is not a multiple of 10: uid 1237 would
        // give slot 7.
        if (slot >= kSlots) continue;
        for (const auto& day : sch.orderedDays) {
            if (day->uid != dayUid) continue;
            // Rows come oldest first, so the last write leaves the newest time of the day's slots
            // here.
            day->lastDt = t;
            day->lastDts()[slot] = t;
            break;
        }
    }
}

int32_t RoutineStore::schNewDayUid(const Schedule& sch) {
    for (;;) {
        // A raw value of 12347 becomes 12337 and then 12330. Raw values 10 to 19 leave u below 10,
        // which would round to 0, the mark of a day without a uid, so another is drawn.
        uint32_t u = static_cast<uint32_t>(newUid("sd")) - kSlotSpan;
        if (u < kSlotSpan) continue;
        auto candidate = static_cast<int32_t>(u - u % kSlotSpan);
        // Every day counts, not only those after the new one: a day earlier in the list may
        // already hold the candidate.
        bool taken = std::any_of(sch.orderedDays.begin(), sch.orderedDays.end(),
                                 [&](const auto& day) { return day->uid == candidate; });
        if (taken) continue;
        // The day's slots are the uids from the candidate on.
        if (userDb_.queryExists("SELECT 1 FROM wklog WHERE sduid>=? AND sduid<? LIMIT 1", candidate,
                                std::int64_t{candidate} + kSlots)) {
            continue;
        }
        return candidate;
    }
}

// Writes the days with the first weekday set to 1, then restores the caller's setting whether or
// not the write succeeded.
bool RoutineStore::schSave(Schedule& sch) {
    int firstWeekday = sch.firstWeekday();
    sch.setFirstWeekday(1);
    bool saved = schWrite(sch);
    sch.setFirstWeekday(firstWeekday);
    return saved;
}

bool RoutineStore::schWrite(Schedule& sch) {
    // Commit is reached only after the delete and the inserts succeeded. schDelete opens its own
    // SqlTransaction within this one, so the class has to work nested.
    SqlTransaction transaction(db_.get());
    const std::int64_t id = sch.idn;
    if (!schDelete() || !userDb_.exec("INSERT INTO sch (id, stype) VALUES (?,?)", id, sch.stype)) {
        return false;
    }
    SqlBulkInsert routines(db_, "INSERT INTO schwk (sch, wk)", 2);
    for (int32_t wk : sch.wkIds) {
        if (!routines.add({id, std::int64_t{wk}})) return false;
    }
    if (!routines.finish()) return false;
    SqlBulkInsert days(db_, "INSERT INTO schday (uid, sch, num, wduid1, wduid2, wduid3, wduid4)",
                       3 + kSlots);
    for (size_t j = 0; j < sch.orderedDays.size(); ++j) {
        SchDay& day = *sch.orderedDays[j];
        // The uid goes into the caller's day at once, so schNewDayUid sees it as taken when the
        // next new day asks.
        if (day.uid == 0) day.uid = schNewDayUid(sch);
        // The number is the position plus one; schLoad sorts by it to restore the order.
        std::vector<SqlValue> row{std::int64_t{day.uid}, id, static_cast<std::int64_t>(j + 1)};
        for (int slot = 0; slot < kSlots; ++slot)
            row.emplace_back(std::int64_t{day.wdUids()[slot]});
        if (!days.add(std::move(row))) return false;
    }
    if (!days.finish()) return false;
    return transaction.commit();
}

// Empties the three tables without looking at an id, so whatever schedule is stored goes.
bool RoutineStore::schDelete() {
    SqlTransaction transaction(db_.get());
    for (const char* table : {"sch", "schwk", "schday"}) {
        if (!userDb_.sqlExecStatement(std::string("DELETE FROM ") + table)) return false;
    }
    return transaction.commit();
}

// Sets a slot to 0, meaning empty, when its routine day is no longer in wday. It needs no list of
// deleted days, but must run after the wday rows are gone.
bool RoutineStore::schUnlinkDeletedWkDays() {
    SqlTransaction transaction(db_.get());
    for (const char* column : {"wduid1", "wduid2", "wduid3", "wduid4"}) {
        if (!userDb_.sqlExecStatement(
                std::string("UPDATE schday SET ") + column + "=0 WHERE " + column +
                "<>0 AND NOT EXISTS (SELECT 1 FROM wday WHERE wday.uid=schday." + column + ")")) {
            return false;
        }
    }
    return transaction.commit();
}
