/*
 * Writes sessions to the tables wklog, exlog and exlogset, whose rows are tied together by the
 * stored date and, for moves and sets, by the move number. A save writes the rows first, then
 * reads the session back with exlogELDay, lets writeReckoned work out its totals and calories, and
 * commits. Only after that commit do the caller's objects receive the figures, through
 * takeStoredFigures. A step that fails returns before the commit. The wider passes, over a date
 * range or after a profile change, send many sessions through the same writeReckoned.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/PersonByDate.h"
#include "Classes/data/SqlErrors.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Log.h"

namespace {

// Renumbered rows are parked this far above their old numbers so that old and new numbers
// never collide.
constexpr int kParkedOffset = 1000;

// The file's property holding the profile its figures are reckoned with: "gender age".
constexpr const char* kReckonedProfile = "reckprofile";

using MoveList = std::vector<std::shared_ptr<WMove>>;

// A day without a move list reads as one with no moves. The empty list is static because the
// result is a reference and must outlive the call; otherwise the reference points into `day`
// itself.
const MoveList& movesOf(const ELDay& day) {
    static const MoveList none;
    return day.moves ? *day.moves : none;
}

}  // namespace

bool LogStore::exlogELDayInsertSets(const ELDay& day) {
    return exlogInsertSetsInMoves(movesOf(day));
}

// Delete and insert share one transaction, so a failed insert does not commit a session stripped
// of its sets.
bool LogStore::exlogELDayReplaceSets(const ELDay& day) {
    SqlTransaction transaction(db_.get());
    return userDb_.exec("DELETE FROM exlogset WHERE dt=?", logsql::stored(day.date)) &&
           exlogELDayInsertSets(day) && transaction.commit();
}

bool LogStore::exlogELDayInsertHdr(ELDay& day) {
    SqlTransaction transaction(db_.get());
    // The device's uid is filled in on the caller's object, not just in the row; a uid that is
    // already set is kept.
    if (day.devuid == 0) day.devuid = userDb_.deviceUid();
    std::string hr = exlogEncodeHrRanges(day.hrVals);
    const std::vector<std::uint8_t>* gps = nullptr;
    // An empty track counts as none. The pointer refers to the day's own bytes, so `day.gpsData`
    // must stay in place until the insert has run.
    if (day.gpsData && !day.gpsData->data().empty()) gps = &day.gpsData->data();
    SqlStatement insert(db_,
                        "INSERT INTO wklog (dt,title,subtitle,color,wduid,sduid,duid,tmstart,tmend,"
                        "ttltm,metcode,ttlcal,rem,hr,gps) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!insert.prepared()) return false;
    // These fourteen values fill the placeholders in column order. The fifteenth, gps, is bound
    // apart because it is either bytes or an empty text.
    insert.bindAll(logsql::stored(day.date), day.title, day.subtitle, day.color, day.uid, day.sduid,
                   day.devuid, logsql::stored(day.tmStart),
                   logsql::storedSince(day.tmEnd, day.tmStart), day.ttltm, day.metCode,
                   sqlWhole(day.ttlcal), day.descr, hr);
    if (gps)
        insert.bind(15, *gps);
    else
        insert.bind(15, "");
    return insert.execute() && transaction.commit();
}

bool LogStore::exlogELDayReplaceHdr(ELDay& day) {
    SqlTransaction transaction(db_.get());
    return exlogELDayHdrDelete(day.date) && exlogELDayInsertHdr(day) && transaction.commit();
}

// Rewrites the whole session from memory: the old rows are deleted, then header, moves and sets
// are inserted again. The order matters, since the moves must be numbered before their headers and
// sets are written under those numbers.
bool LogStore::exlogELDayReplace(ELDay& day) {
    // A key whose stored time belongs to another session would erase that session.
    if (!ownsStoredTime(day.date)) {
        fnd::logMessage("Error: session " + std::to_string(day.sessionNum()) +
                        " shares its stored time with another session and is not stored.");
        return false;
    }
    SqlTransaction transaction(db_.get());
    if (!markLogChanged()) return false;
    day.alignSupsetSet(-1, true, true, true);
    if (!exlogELDayDelete(day.date) || !exlogELDayInsertHdr(day)) return false;
    int num = 0;
    for (const auto& move : movesOf(day)) move->num = ++num;
    if (!exlogInsertMoveHdrs(movesOf(day)) || !exlogELDayInsertSets(day)) return false;
    // Reckoned as stored: with the library's exercises, whatever the moves in memory hold.
    auto stored = exlogELDay(day.date, nullptr);
    // writeReckoned goes through the move list without checking it, so a session without moves
    // skips it and keeps the header figures just inserted.
    if (stored && stored->moves && !stored->moves->empty() && !writeReckoned(*stored)) return false;
    if (!transaction.commit()) return false;
    // Copied after the commit, so `day` never shows figures that were not stored.
    if (stored) takeStoredFigures(day, *stored);
    return true;
}

// The rows under the old date go first. When both dates are equal that step is left out, because
// exlogELDayReplace deletes the rows of its own date anyway.
bool LogStore::exlogELDayReplaceMovedFrom(ELDay& day, fnd::AbsTime oldDate) {
    SqlTransaction transaction(db_.get());
    if (oldDate != day.date && !exlogELDayDelete(oldDate)) return false;
    return exlogELDayReplace(day) && transaction.commit();
}

// Renumbers the stored rows to follow the order of the list. With list order 3, 1, 2 the rows are
// parked at 1001 to 1003, then 1003 becomes 1, 1001 becomes 2 and 1002 becomes 3. The list has to
// hold each stored move, since a row that no move in it names keeps its parked number.
bool LogStore::exlogELDayReorderMoves(ELDay& day) {
    SqlTransaction transaction(db_.get());
    const std::int64_t key = logsql::stored(day.date);
    auto renumber = [this, key](int from, int to) {
        return userDb_.exec("UPDATE exlog SET movenum=? WHERE dt=? AND movenum=?", to, key, from) &&
               userDb_.exec("UPDATE exlogset SET movenum=? WHERE dt=? AND movenum=?", to, key,
                            from);
    };
    if (!userDb_.exec("UPDATE exlog SET movenum=movenum+? WHERE dt=?", kParkedOffset, key) ||
        !userDb_.exec("UPDATE exlogset SET movenum=movenum+? WHERE dt=?", kParkedOffset, key)) {
        return false;
    }
    // The records take their new numbers only once the rows have them.
    std::vector<std::pair<WMove*, int>> renumbered;
    int n = 1;
    for (const auto& move : movesOf(day)) {
        // A move numbered 0 takes no place in the numbering, so the moves after it close up.
        if (move->num == 0) continue;
        // A negative number means there are no rows to move yet, but the move still uses up the
        // next number, which leaves a gap for its later insert.
        if (move->num >= 1 && !renumber(move->num + kParkedOffset, n)) return false;
        renumbered.emplace_back(move.get(), n++);
    }
    if (!transaction.commit()) return false;
    for (auto [move, num] : renumbered) move->num = num;
    return true;
}

bool LogStore::exlogSaveDayChange(ELDay& day, const ExLogDayChange& change) {
    std::vector<std::pair<WMove*, int>> numbered;
    // exlogELDayReorderMoves renumbers the moves in memory before the rest of the change is
    // written. If a later step fails, these saved numbers bring the moves back in line with the
    // stored rows.
    for (const auto& move : movesOf(day)) numbered.emplace_back(move.get(), move->num);
    const auto stored = editSession(day.date, [&] { return writeDayChange(day, change); });
    if (!stored) {
        for (auto [move, num] : numbered) move->num = num;
        return false;
    }
    if (stored->moves) takeStoredFigures(day, *stored);
    return true;
}

// Pairs moves by number, not by place in the list, so both sides must already carry the final
// numbering. Moves numbered 0 are passed over, and a move with no stored partner keeps its
// figures.
void LogStore::takeStoredFigures(ELDay& day, const ELDay& stored) {
    for (const auto& move : movesOf(day)) {
        if (move->num == 0) continue;
        for (const auto& kept : movesOf(stored)) {
            if (kept->num != move->num) continue;
            move->ttlcal = kept->ttlcal;
            move->metWgt = kept->metWgt;
        }
    }
    day.ttlcal = stored.ttlcal;
    day.cartm = stored.cartm;
    day.carcal = stored.carcal;
    day.metWgt = stored.metWgt;
    day.tmStart = stored.tmStart;
    day.tmEnd = stored.tmEnd;
    day.ttltm = stored.ttltm;
}

// Applies the parts of a change in a fixed order: removals use the old numbers, renumbering
// follows, and the updates and inserts after it address rows by the new ones. It opens no
// transaction around the whole; editSession, which calls it, does.
bool LogStore::writeDayChange(ELDay& day, const ExLogDayChange& change) {
    auto movesIn = [&day](const ExLogDayChange::Moves& moves) -> const MoveList& {
        return moves.wholeDay ? movesOf(day) : moves.some;
    };
    // Only Failed stops the change; any other answer from the delete lets it go on.
    for (int num : change.removedNums)
        if (exlogELMoveDelete(num, day.date) == MoveDeleted::Failed) return false;
    if (change.dayHdr && !exlogELDayReplaceHdr(day)) return false;
    // Moves newly logged take their numbers from their places among the day's performed
    // moves, whatever number they came with: the stored moves stay numbered 1, 2, 3 ...
    // without a gap, and no new move takes a number already stored.
    const auto inDay = [&day](const std::shared_ptr<WMove>& m) {
        const auto& moves = movesOf(day);
        return std::find(moves.begin(), moves.end(), m) != moves.end();
    };
    // New numbers are given only when each inserted move is the very object held in the day's
    // list, as the search compares pointers. Otherwise the moves keep the numbers they came with.
    const bool numberNew = !change.inserted.empty() &&
                           std::all_of(change.inserted.begin(), change.inserted.end(), inDay);
    // With stored moves 1 and 2 and a new one between them, the numbers read 1, -1, 2. The reorder
    // makes them 1, 2, 3 and shifts the row of the old second move to 3, so number 2 is free when
    // the new move is inserted at the end.
    if (numberNew)
        for (const auto& m : change.inserted) m->num = -1;
    if ((change.renumber || numberNew) && !exlogELDayReorderMoves(day)) return false;
    if (!change.moveHdrs.empty() && !exlogUpdateMoveHdrs(movesIn(change.moveHdrs))) return false;
    if (!change.typedSets.empty()) {
        const auto& moves = movesIn(change.typedSets);
        if (!exlogUpdateSetsInMoves(moves) || !exlogUpdateMoveHdrs(moves)) return false;
    }
    if (!change.replacedSets.empty()) {
        if (change.replacedSets.wholeDay) {
            if (!exlogELDayReplaceSets(day)) return false;
        } else {
            for (const auto& move : change.replacedSets.some)
                if (!exlogELMoveReplaceSets(move)) return false;
        }
        if (!exlogUpdateMoveHdrs(movesIn(change.replacedSets))) return false;
    }
    return (change.inserted.empty() || exlogELMovesInsert(change.inserted)) &&
           (change.updated.empty() || exlogELMovesUpdate(change.updated));
}

// Answers false for a missing session or one without moves as well as for a failed write.
bool LogStore::exlogELDayReckon(fnd::AbsTime key) {
    SqlTransaction transaction(db_.get());
    auto day = exlogELDay(key, nullptr);
    if (!day || !day->moves || day->moves->empty()) return false;
    return writeReckoned(*day) && transaction.commit();
}

// A date of 0 leaves that end of the range open.
bool LogStore::exlogReckonDated(fnd::AbsTime from, fnd::AbsTime to) {
    SqlTransaction transaction(db_.get());
    return reckonStored(from != 0 ? logsql::stored(from) : INT64_MIN,
                        to != 0 ? logsql::stored(to) : INT64_MAX) &&
           transaction.commit();
}

// Opens no transaction of its own: it stops at the first session that fails, and the caller
// decides whether the earlier ones are committed.
bool LogStore::reckonStored(std::int64_t from, std::int64_t to) {
    const PersonByDate person(db_.get(), profile());
    // The dictionary is opened for each MET item asked: each item the pass needs is read once.
    using Items = std::map<int, std::shared_ptr<MetItem>>;
    Items restItems, moveItems;
    // Whatever `load` returns is kept, a null item included, so a code without an item is also
    // looked up only once.
    const auto once = [](Items& items, int code,
                         const std::function<std::shared_ptr<MetItem>()>& load) {
        auto found = items.find(code);
        if (found == items.end()) found = items.emplace(code, load()).first;
        return found->second;
    };
    for (const auto& day : storedSessions(from, to)) {
        if (day->metCode >= 0)
            day->metItem = once(restItems, day->metCode, [&] {
                exercises_.exLoadMetItemForDay(*day);
                return day->metItem;
            });
        // Moves valued by a code of their own; the others take their exercise's, which the
        // exercise keeps.
        for (const auto& m : *day->moves)
            if (m->caltype >= 2)
                m->metItem = once(moveItems, m->caltype, [&] {
                    exercises_.exLoadMetItemForMove(*m);
                    return m->metItem;
                });
        if (!writeReckoned(*day, person(day->date))) return false;
    }
    return true;
}

void LogStore::exlogSetProfile(std::function<SessionReckoning::Profile()> profile) {
    profile_ = std::move(profile);
}

SessionReckoning::Profile LogStore::profile() const {
    return profile_ ? profile_() : SessionReckoning::Profile{};
}

// True also covers the cases with nothing to do: no profile source, no open database, or an
// unchanged profile. The text compared is gender and age, so gender 1 at age 35 gives "1 35".
bool LogStore::exlogReckonProfile() {
    if (!profile_ || !userDb_.db()) return true;
    const SessionReckoning::Profile now = profile_();
    const std::string text = std::to_string(now.gender) + " " + std::to_string(now.age);
    const auto kept = userDb_.dbPropRead(kReckonedProfile);
    if (kept == text) return true;
    bool reaches = false;
    // With no profile kept yet, the current one is recorded and no session is reckoned again.
    if (kept) {
        SessionReckoning::Profile before;
        std::istringstream(*kept) >> before.gender >> before.age;
        // The profile's age stands in for a birthday only while none is stored.
        reaches = before.gender != now.gender ||
                  (before.age != now.age &&
                   !userDb_.queryExists("SELECT 1 FROM msr WHERE idn=? AND val<>0",
                                        SessionReckoning::kBirthdayIdn));
    }
    bool done = false;
    {
        // The property is written in the same transaction as the sessions, so a new profile is not
        // recorded without the figures that belong to it. The block ends the transaction before
        // dbPropForget runs.
        SqlTransaction transaction(db_.get());
        done = (!reaches || reckonStored(INT64_MIN, INT64_MAX)) &&
               userDb_.dbProp(kReckonedProfile, text) && transaction.commit();
    }
    if (!done) userDb_.dbPropForget(kReckonedProfile);
    return done;
}

SessionReckoning::Person LogStore::exlogPersonOnDate(double date) {
    return SessionReckoning::personOnDate(measurements_, profile(), date);
}

// Changes only the object handed in; no row is written here.
double LogStore::exlogReckonCopy(ELDay& day, SessionReckoning::Counted counted) {
    return SessionReckoning::reckon(
        day, &exercises_, [this](double date) { return exlogPersonOnDate(date); }, counted);
}

double LogStore::exlogMoveCalories(WMove& move, int32_t seconds, double speedKmH, double date) {
    return SessionReckoning::caloriesForMove(move, seconds, speedKmH, exlogPersonOnDate(date));
}

bool LogStore::exlogImport(const std::function<bool()>& merge) {
    SqlTransaction transaction(db_.get());
    return merge() && transaction.commit();
}

void LogStore::exlogReadTogether(const std::function<void()>& reads) {
    SqlTransaction transaction(db_.get());
    reads();
    transaction.commit();
}

// Null means the edit failed and was not committed. A removed session gives a non-null empty
// ELDay, so callers can tell the two apart. `key` is read after the writes, so it must be the date
// the session has by then.
std::shared_ptr<ELDay> LogStore::editSession(fnd::AbsTime key,
                                             const std::function<bool()>& writes) {
    SqlTransaction transaction(db_.get());
    if (!writes()) return nullptr;
    auto day = exlogELDay(key, nullptr);
    if (day && day->moves && !day->moves->empty() && !writeReckoned(*day)) return nullptr;
    if (!transaction.commit()) return nullptr;
    // A session the writes removed answers as an empty one.
    return day ? day : std::make_shared<ELDay>();
}

bool LogStore::writeReckoned(ELDay& stored) {
    return writeReckoned(stored, exlogPersonOnDate(stored.date));
}

// Works the figures out again and writes only rows that differ. `stored.moves` must not be null,
// and the object should hold what the database holds, because its values on entry are what the
// results are compared with.
bool LogStore::writeReckoned(ELDay& stored, const SessionReckoning::Person& person) {
    // Totals first: a move's calories follow its time and distance.
    std::vector<bool> summed;
    const int32_t ormMaxReps = userDb_.ormMaxReps();
    for (const auto& m : *stored.moves)
        summed.push_back(SessionReckoning::sumSets(*m, person.weightKg, ormMaxReps));
    // Taken after sumSets and before reckon, so a difference here comes from the calories alone;
    // changes made by sumSets are already noted in `summed`.
    std::vector<double> before;
    for (const auto& m : *stored.moves) before.push_back(m->ttlcal);
    const double ttlcal = stored.ttlcal, tmStart = stored.tmStart, tmEnd = stored.tmEnd;
    const int32_t ttltm = stored.ttltm;
    // The person of the session's date, read once for both.
    SessionReckoning::reckon(stored, &exercises_, [&person](double) { return person; });
    SessionReckoning::coverMoves(stored);
    std::vector<std::shared_ptr<WMove>> changed;
    for (size_t i = 0; i < stored.moves->size(); ++i)
        if (summed[i] || (*stored.moves)[i]->ttlcal != before[i])
            changed.push_back((*stored.moves)[i]);
    // Calories are compared as whole numbers, the way the header stores them: going from 250 to
    // 250.3 rounds to 250 both times and causes no update.
    const bool sameHdr = std::round(stored.ttlcal) == std::round(ttlcal) &&
                         stored.tmStart == tmStart && stored.tmEnd == tmEnd &&
                         stored.ttltm == ttltm;
    return (changed.empty() || exlogUpdateMoveHdrs(changed)) &&
           (sameHdr ||
            userDb_.exec("UPDATE wklog SET ttlcal=?,tmstart=?,tmend=?,ttltm=? WHERE dt=?",
                         sqlWhole(stored.ttlcal), logsql::stored(stored.tmStart),
                         logsql::storedSince(stored.tmEnd, stored.tmStart), stored.ttltm,
                         logsql::stored(stored.date)));
}
