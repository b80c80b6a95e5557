/*
 * Keeps the in-memory routine headers and answers questions about them: filtered lists, last
 * trained times, day lookup and the routines that use an exercise. loadWkHeaders fills wkHeaders_,
 * which the list and lookup methods then read. A header whose days are loaded is judged from
 * memory, and one without days from the database. wkList caches its sorted result until the data
 * generation moves on or the filter differs.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExWk.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"

namespace {

// An empty day list counts as not loaded, so a routine that really has no days is looked up in the
// database too.
bool hasLoadedDays(const Workout& wk) {
    return !wk.days.empty();
}

// Days 1 to 26 give A to Z and 27 to 52 give a to z, so 28 gives b; other numbers give an
// asterisk.
std::string dayLetter(int dayNum) {
    if (dayNum >= 1 && dayNum <= 26) return std::string(1, static_cast<char>('A' + dayNum - 1));
    if (dayNum >= 27 && dayNum <= 52) return std::string(1, static_cast<char>('a' + dayNum - 27));
    return "*";
}

}  // namespace

// The order matters: wkHdrReadFromStatement reads these columns by position, and wkSave lists them
// in front of the values from wkHeaderFields. Change the three together.
const char* const RoutineStore::kWkHeaderColumns =
    "id, uid, name, split, ordno, equip, diff, price, pstype, wtype, wtsets, wtrepsfrom, "
    "wtrepsto";

void RoutineStore::loadWkHeaders() {
    // The list is made of these headers, which may now be another file's.
    wkList_.drop();
    // The new headers come without days, so wkLoadForIds has to run again for routines that were
    // loaded. Workout pointers held from before stay alive but are no longer the cached ones.
    wkHeaders_.clear();
    wkHeaders_.reserve(50);
    SqlStatement statement(
        db_.get(), std::string("SELECT ") + kWkHeaderColumns + " FROM workout ORDER BY ordno");
    while (statement.step()) {
        auto hdr = std::make_shared<Workout>();
        wkHdrReadFromStatement(*hdr, statement);
        wkHeaders_.push_back(std::move(hdr));
    }
}

void RoutineStore::wkHdrReadFromStatement(Workout& hdr, const SqlStatement& statement) {
    hdr.idn = statement.columnInt(0);
    hdr.uid = statement.columnInt(1);
    hdr.name = statement.columnText(2);
    hdr.split = statement.columnInt(3);
    hdr.ordno = statement.columnInt(4);
    hdr.equip = statement.columnInt(5);
    hdr.dif = statement.columnInt(6);
    hdr.price = statement.columnInt(7);
    hdr.perfSchedType = statement.columnInt(8);
    hdr.wtTrainType = statement.columnInt(9);
    hdr.wtSets = statement.columnInt(10);
    hdr.wtRepsFrom = statement.columnInt(11);
    hdr.wtRepsTo = statement.columnInt(12);
}

// Returns the cached object itself, not a copy, so a change to it shows wherever the header is
// used. Null means not in the cache; the table may still have the row.
std::shared_ptr<Workout> RoutineStore::wkHdrByIdn(int idn) const {
    for (const auto& hdr : wkHeaders_) {
        if (hdr->idn == idn) return hdr;
    }
    return nullptr;
}

// Custom routines have negative ids; each true comparison adds 1.
int RoutineStore::wkCountCustom() const {
    int count = 0;
    for (const auto& hdr : wkHeaders_) count += hdr->idn < 0;
    return count;
}

// Counts the table and not the cache, so the two counts differ while headers have not been
// reloaded after a write.
int RoutineStore::wkCountCustomInDb() {
    return userDb_.sqlInt("SELECT COUNT(id) FROM workout WHERE id<0", 0);
}

// Emptying the days marks a header as not loaded, so the next wkLoadForIds reads it afresh.
void RoutineStore::wkHdrClearDays() {
    for (const auto& hdr : wkHeaders_) hdr->days.clear();
}

// A split below 1, an equip or dif of -1 and an extype of 0 each mean no restriction. Matches are
// appended, but the exercise type test and wkSetTmLast then work on the whole of `to`, including
// entries it held before.
void RoutineStore::wkListFiltered(const KVWkFilter& filter, WorkoutList& to) {
    for (const auto& hdr : wkHeaders_) {
        if (filter.allCustom && hdr->idn >= 0) continue;
        if (filter.split >= 1 && filter.split != hdr->split) continue;
        if (filter.equip != -1 && filter.equip != hdr->equip) continue;
        if (filter.dif != -1 && filter.dif != hdr->dif) continue;
        to.push_back(hdr);
    }
    if (filter.extype != 0) {
        // Runs backwards because erase shifts the later elements down; the indexes still to be
        // visited stay valid.
        for (size_t i = to.size(); i-- > 0;) {
            if (!wkUsesExType(*to[i], filter.extype)) to.erase(to.begin() + static_cast<long>(i));
        }
    }
    wkSetTmLast(to);
}

// The values set here switch off the other tests in wkListFiltered and leave only the one for
// custom routines. The result keeps the header order, while wkList sorts by name.
WorkoutList RoutineStore::wkListCustom() {
    KVWkFilter everyCustom;
    everyCustom.split = -1;
    everyCustom.equip = -1;
    everyCustom.dif = -1;
    everyCustom.allCustom = true;
    everyCustom.extype = 0;
    WorkoutList list;
    wkListFiltered(everyCustom, list);
    return list;
}

// The reference points into the cache, so a later call with another filter or after a data change
// rewrites the list under it. Copy it to keep it.
const WorkoutList& RoutineStore::wkList(const KVWkFilter& filter) {
    // The list depends on three kinds of data: the routines themselves, the logs behind tmLast,
    // and the exercises behind the type filter. Leaving one out would serve an outdated list.
    const std::uint64_t now = userDb_.changes().generation(
        {DataChange::Kind::Routines, DataChange::Kind::Logs, DataChange::Kind::Exercises});
    if (wkList_.staleAt(now) || wkListFilter_ != filter) {
        wkList_.list.clear();
        wkList_.list.reserve(50);
        wkListFiltered(filter, wkList_.list);
        // The sort is stable, so routines of the same name keep their header order.
        std::stable_sort(wkList_.list.begin(), wkList_.list.end(),
                         [](const auto& a, const auto& b) { return a->name < b->name; });
        wkListFilter_ = filter;
        wkList_.readAt(now);
    }
    return wkList_.list;
}

// Loaded days decide alone, even when nothing in them matches, so changes made in memory count
// before they are saved. Moves without an exercise do not match.
bool RoutineStore::wkUsesExType(const Workout& wk, int exType) {
    if (hasLoadedDays(wk)) {
        for (const auto& day : wk.days) {
            if (!day->moves) continue;
            for (const auto& move : *day->moves) {
                if (move->ex && move->ex->getExType() == exType) return true;
            }
        }
        return false;
    }
    return userDb_.queryExists(
        "SELECT 1 FROM wmove JOIN exercise ON wmove.ex=exercise.id WHERE "
        "wmove.wk=? AND exercise.type=? LIMIT 1",
        wk.idn, exType);
}

// A session logged from no routine day stores the day uid 0, so a day without a uid yet (one added
// in the editor and not committed) was never trained and must not pick up those sessions.
void RoutineStore::wkSetTmLast(const WorkoutList& wks) {
    // Mapping day uids to routines lets one grouped query serve the whole list. If two routines
    // held the same day uid, the later one would get the time.
    std::map<int, Workout*> wkOfDayUid;
    std::vector<int> dayUids;
    std::vector<int> unloaded;
    for (const auto& wk : wks) {
        // Reset first, because the query returns no row for days that were never logged.
        wk->tmLast = 0;
        if (!hasLoadedDays(*wk)) {
            unloaded.push_back(wk->idn);
            continue;
        }
        for (const auto& day : wk->days) {
            if (day->uid == 0) continue;
            wkOfDayUid[day->uid] = wk.get();
            dayUids.push_back(day->uid);
        }
    }
    if (!unloaded.empty()) {
        SqlStatement statement(db_.get(), "SELECT wk, uid FROM wday WHERE uid<>0 AND wk IN (" +
                                              sqlParameters(unloaded.size()) + ")");
        statement.bindList(sqlInts(unloaded));
        while (statement.step()) {
            int wkIdn = statement.columnInt(0);
            for (const auto& wk : wks) {
                // Routines with loaded days have already given their uids from memory; the table
                // must not add older ones.
                if (wk->idn != wkIdn || hasLoadedDays(*wk)) continue;
                wkOfDayUid[statement.columnInt(1)] = wk.get();
                dayUids.push_back(statement.columnInt(1));
                break;
            }
        }
    }
    if (dayUids.empty()) return;
    SqlStatement statement(db_.get(), "SELECT wduid, MAX(dt) FROM wklog WHERE wduid IN (" +
                                          sqlParameters(dayUids.size()) + ") GROUP BY wduid");
    statement.bindList(sqlInts(dayUids));
    while (statement.step()) {
        auto found = wkOfDayUid.find(statement.columnInt(0));
        if (found == wkOfDayUid.end()) continue;
        fnd::AbsTime last = fromDbTime(statement.columnDouble(1));
        // A routine takes the newest time among its days: days last logged at 100 and 250 give
        // 250, in whichever order the rows arrive.
        if (last > found->second->tmLast) found->second->tmLast = last;
    }
}

void RoutineStore::wkTmLastLoggedForCDays(const std::vector<std::shared_ptr<CDay>>& days) {
    std::vector<int> uids;
    for (const auto& day : days) {
        day->tmLast = 0;
        if (day->uid != 0) uids.push_back(day->uid);
    }
    if (uids.empty()) return;
    SqlStatement statement(db_.get(), "SELECT wduid, MAX(dt) FROM wklog WHERE wduid IN (" +
                                          sqlParameters(uids.size()) + ") GROUP BY wduid");
    statement.bindList(sqlInts(uids));
    while (statement.step()) {
        int uid = statement.columnInt(0);
        for (const auto& day : days) {
            if (day->uid != uid) continue;
            day->tmLast = fromDbTime(statement.columnDouble(1));
            // If two days in the list share a uid, only the first gets the time.
            break;
        }
    }
}

// Dates come oldest first. Uid 0 gives an empty list, since sessions logged from no routine day
// store 0 too.
std::vector<fnd::AbsTime> RoutineStore::wkLogDatesForCDayUid(int uid) {
    std::vector<fnd::AbsTime> dates;
    if (uid == 0) return dates;
    SqlStatement statement(db_.get(), "SELECT dt FROM wklog WHERE wduid=? ORDER BY dt");
    statement.bindInt(1, uid);
    while (statement.step()) dates.push_back(fromDbTime(statement.columnDouble(0)));
    return dates;
}

// Looks only at headers whose days are loaded, so null does not prove that the day is missing from
// the database. The day returned is the header's own object.
std::shared_ptr<CDay> RoutineStore::wkDayByUidCached(int uid) const {
    if (uid == 0) return nullptr;
    for (const auto& hdr : wkHeaders_) {
        for (const auto& day : hdr->days) {
            if (day->uid == uid) return day;
        }
    }
    return nullptr;
}

// Gives one entry for each routine day with the exercise, and DISTINCT keeps it at one when the
// day has the exercise twice. Negative ids go to outCustom and the others to outBundled; neither
// list is cleared first.
void RoutineStore::wkListForEx(int exIdn, std::vector<std::shared_ptr<ExWk>>& outCustom,
                               std::vector<std::shared_ptr<ExWk>>& outBundled) {
    SqlStatement statement(
        db_.get(),
        "SELECT DISTINCT d.wk, d.num, d.descr FROM wmove m "
        "JOIN wday d ON d.wk=m.wk AND d.num=m.daynum JOIN workout w ON w.id=m.wk WHERE m.ex=? "
        "ORDER BY w.split, w.ordno, w.equip, w.diff, d.wk, d.num",
        SqlStatement::Report::Nothing);
    statement.bindInt(1, exIdn);
    std::shared_ptr<Workout> hdr;
    while (statement.step()) {
        int wkIdn = statement.columnInt(0);
        // The sort keeps rows of one routine together, so the header found last serves its further
        // days without a new search. A routine absent from the cache is left out.
        if (!hdr || hdr->idn != wkIdn) hdr = wkHdrByIdn(wkIdn);
        if (!hdr) continue;
        auto exWk = std::make_shared<ExWk>(hdr->idn, hdr->name);
        exWk->split = hdr->split;
        exWk->equip = hdr->equip;
        exWk->dif = hdr->dif;
        exWk->dayNum = statement.columnInt(1);
        exWk->dayLetter = dayLetter(exWk->dayNum);
        // The descr column holds what readDay stores as the day's title.
        exWk->dayDescr = statement.columnText(2);
        (exWk->idn < 0 ? outCustom : outBundled).push_back(std::move(exWk));
    }
}
