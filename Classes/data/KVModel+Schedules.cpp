/*
 * Keeps a single schedule in the tables sch, schwk and schday and ties its days to logged sessions
 * through wklog.sduid. Loading rebuilds the days in their stored order, then asks the log when
 * each slot was last used. Saving replaces the stored schedule as a whole and hands out uids to
 * days that have none. Both paths depend on the uid numbering: schNewDayUid leaves room after a
 * uid for its slots, and schLoadDates takes the sum apart again.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"

// A schedule-day uid is a multiple of 10 (as an unsigned number); a session logged from slot k
// of the day stores uid + k, so a stored reference names its day and slot.
static constexpr uint32_t kSlotSpan = 10;
// The statements below name wduid1 to wduid4 literally, so they change together with this number,
// which must not exceed kSlotSpan.
static constexpr int kSlots = 4;

// Returns null when sch has no row. The dates come last because schLoadDates needs the uids of the
// days.
std::shared_ptr<Schedule> KVModel::schLoad() {
    auto sch = std::make_shared<Schedule>();
    {
        SqlStatement statement(db(), "SELECT id, stype FROM sch");
        if (!statement.step()) return nullptr;
        sch->idn = statement.columnInt(0);
        sch->stype = statement.columnInt(1);
    }
    std::string schIs = " WHERE sch=" + std::to_string(sch->idn);
    {
        SqlStatement statement(db(), "SELECT wk FROM schwk" + schIs);
        while (statement.step()) sch->wkIds.push_back(statement.columnInt(0));
    }
    {
        SqlStatement statement(db(), "SELECT uid, wduid1, wduid2, wduid3, wduid4 FROM schday" +
                                         schIs + " ORDER BY num");
        while (statement.step()) {
            auto day = std::make_shared<SchDay>();
            day->uid = statement.columnInt(0);
            for (int slot = 0; slot < kSlots; ++slot) {
                // Column 0 holds the uid, so slot 0 is read from column 1.
                day->wdUids()[slot] = statement.columnInt(1 + slot);
            }
            sch->orderedDays.push_back(std::move(day));
        }
    }
    wkLoadForIds(std::vector<int>(sch->wkIds.begin(), sch->wkIds.end()));
    schLoadDates(*sch);
    return sch;
}

void KVModel::schLoadDates(Schedule& sch) {
    std::string refs;
    for (const auto& day : sch.orderedDays) {
        // A day not saved yet has no uid; sessions logged from no schedule day store 0.
        if (day->uid == 0) continue;
        for (int slot = 0; slot < kSlots; ++slot) {
            // Unsigned arithmetic keeps negative uids right: uid -6 is 4294967290, slot 3 makes it
            // 4294967293, and that is stored as -3. Read back, the remainder by 10 is 3 and the
            // day is -6 again; a signed remainder would give -3.
            uint32_t ref = static_cast<uint32_t>(day->uid) + static_cast<uint32_t>(slot);
            refs += (refs.empty() ? "" : ",") + std::to_string(static_cast<int32_t>(ref));
        }
    }
    if (refs.empty()) return;
    // The oldest dates come first, so the last assignment to lastDt leaves the latest date of all
    // the slots of a day.
    SqlStatement statement(db(), "SELECT sduid, MAX(dt) AS last FROM wklog WHERE sduid IN (" +
                                     refs + ") GROUP BY sduid ORDER BY last");
    while (statement.step()) {
        fnd::AbsTime t = fromDbTime(statement.columnDouble(1));
        if (t == 0) continue;
        auto ref = static_cast<uint32_t>(statement.columnInt(0));
        auto slot = static_cast<int>(ref % kSlotSpan);
        auto dayUid = static_cast<int32_t>(ref - ref % kSlotSpan);
        // Guards the lastDts index: a day uid of 1237, not a multiple of 10, would ask for 1237
        // and so yield slot 7.
        if (slot >= kSlots) continue;
        for (const auto& day : sch.orderedDays) {
            if (day->uid != dayUid) continue;
            day->lastDt = t;
            day->lastDts()[slot] = t;
            break;
        }
    }
}

// Draws uids until one fits: 1237 becomes 1227 and is rounded down to 1220. Values below 10 are
// refused, as they would round to 0, the mark of an unsaved day.
int32_t KVModel::schNewDayUid(const Schedule& sch) {
    for (;;) {
        uint32_t u = static_cast<uint32_t>(newUid("sd")) - kSlotSpan;
        if (u < kSlotSpan) continue;
        auto candidate = static_cast<int32_t>(u - u % kSlotSpan);
        // Every day counts, not only those after the new one: a day earlier in the list may
        // already hold the candidate.
        bool taken = std::any_of(sch.orderedDays.begin(), sch.orderedDays.end(),
                                 [&](const auto& day) { return day->uid == candidate; });
        if (taken) continue;
        std::string refs;
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            refs += (refs.empty() ? "" : ",") +
                    std::to_string(static_cast<int32_t>(static_cast<uint32_t>(candidate) + slot));
        }
        // Sessions in the log may still refer to a day that is gone; reusing its uid would give
        // their dates to the new day.
        if (sqlExists("SELECT 1 FROM wklog WHERE sduid IN (" + refs + ") LIMIT 1")) continue;
        return candidate;
    }
}

// Rows are numbered by their position in orderedDays, so the write runs with the first weekday set
// to 1. The caller's setting is put back whether or not the write succeeded.
bool KVModel::schSave(Schedule& sch) {
    int firstWeekday = sch.firstWeekday();
    sch.setFirstWeekday(1);
    bool saved = schWrite(sch);
    sch.setFirstWeekday(firstWeekday);
    return saved;
}

bool KVModel::schWrite(Schedule& sch) {
    SqlTransaction transaction(db());
    std::string id = std::to_string(sch.idn);
    if (!schDelete() || !sqlExecStatement("INSERT INTO sch (id, stype) VALUES (" + id + ", " +
                                          std::to_string(sch.stype) + ")")) {
        return false;
    }
    std::vector<std::string> rows;
    for (int32_t wk : sch.wkIds) rows.push_back(id + ", " + std::to_string(wk));
    if (!sqlExecBulkInsert("schwk (sch, wk)", rows)) return false;
    rows.clear();
    for (size_t j = 0; j < sch.orderedDays.size(); ++j) {
        SchDay& day = *sch.orderedDays[j];
        // The uid is set on the day at once, so the search for the next new day already sees it as
        // taken.
        if (day.uid == 0) day.uid = schNewDayUid(sch);
        std::string row = std::to_string(day.uid) + ", " + id + ", " + std::to_string(j + 1);
        for (int slot = 0; slot < kSlots; ++slot) row += ", " + std::to_string(day.wdUids()[slot]);
        rows.push_back(std::move(row));
    }
    if (!sqlExecBulkInsert("schday (uid, sch, num, wduid1, wduid2, wduid3, wduid4)", rows)) {
        return false;
    }
    return transaction.commit();
}

// Empties the tables without a condition, which is why schWrite can insert the schedule afresh.
// Logged sessions are not touched.
bool KVModel::schDelete() {
    SqlTransaction transaction(db());
    for (const char* table : {"sch", "schwk", "schday"}) {
        if (!sqlExecStatement(std::string("DELETE FROM ") + table)) return false;
    }
    return transaction.commit();
}

// Sets references to workout days that no longer exist to 0, one column at a time, and commits
// only when all four updates succeeded.
bool KVModel::schUnlinkDeletedWkDays() {
    SqlTransaction transaction(db());
    for (int slot = 1; slot <= kSlots; ++slot) {
        std::string column = "wduid" + std::to_string(slot);
        if (!sqlExecStatement("UPDATE schday SET " + column + "=0 WHERE " + column +
                              "<>0 AND NOT EXISTS (SELECT 1 FROM wday WHERE wday.uid=schday." +
                              column + ")")) {
            return false;
        }
    }
    return transaction.commit();
}
