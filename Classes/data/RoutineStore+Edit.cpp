#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/RoutineStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Clock.h"

// Move and set numbers of a day stay below this while rows are renumbered: a row is first parked
// above it, so that no two rows of a day ever share a number on the way.
static constexpr int kParked = 1000;

namespace {

std::string prefix(bool tmp) {
    return tmp ? "edt_" : "";
}

CDay& dayAt(Workout& wk, int dayInd) {
    return *(wk.days)[static_cast<size_t>(dayInd)];
}

std::vector<std::shared_ptr<WMove>>& movesOf(CDay& day) {
    if (!day.moves) day.moves.emplace();
    return *day.moves;
}

bool hasSets(const WMove& move) {
    return move.sets && !move.sets->empty();
}

// What starting and committing an edit change in the record: its ids, the day uids, the superset
// header moves and the moves' numbers, supersets and sets. A failed start or commit puts them
// back, so that the record still matches what is stored: a second commit on a changed record
// would find no header moves and store every superset dissolved, and a record left with header
// moves after a failed start would store them as empty moves.
class RecordSnapshot {
  public:
    explicit RecordSnapshot(Workout& wk) : wk_(wk), idn_(wk.idn), uid_(wk.uid), ordno_(wk.ordno) {
        for (const auto& day : wk.days) {
            DayState state{day->uid, day->moves, {}};
            if (day->moves) {
                for (const auto& move : *day->moves) state.moves.push_back(*move);
            }
            days_.push_back(std::move(state));
        }
    }

    void restore() {
        wk_.idn = idn_;
        wk_.uid = uid_;
        wk_.ordno = ordno_;
        for (size_t d = 0; d < days_.size() && d < wk_.days.size(); ++d) {
            CDay& day = *wk_.days[d];
            day.uid = days_[d].uid;
            day.moves = days_[d].list;
            if (!day.moves) continue;
            for (size_t m = 0; m < day.moves->size(); ++m) *(*day.moves)[m] = days_[d].moves[m];
        }
    }

  private:
    struct DayState {
        int32_t uid;
        std::optional<CDay::MoveList> list;
        std::vector<WMove> moves;  // the values of the listed moves
    };

    Workout& wk_;
    int32_t idn_;
    int32_t uid_;
    int32_t ordno_;
    std::vector<DayState> days_;
};

// Runs an edit that changes the record and then the stored rows; when the store fails, the record
// is put back so that it still matches what is stored.
template <class Edit>
bool keepRecordOnFailure(Workout& wk, Edit&& edit) {
    RecordSnapshot snapshot(wk);
    if (edit()) return true;
    snapshot.restore();
    return false;
}

}  // namespace

std::int32_t RoutineStore::newUid(std::string_view subject) {
    return uidSource_ ? uidSource_(subject) : KVUtils::uidForDevice(userDb_.deviceUid(), subject);
}

// ---- Edit session

bool RoutineStore::wkTmpDelete() {
    SqlTransaction transaction(db_.get());
    for (const char* table : {"edt_workout", "edt_wday", "edt_wmove", "edt_wset"}) {
        if (!userDb_.sqlExecStatement(std::string("DELETE FROM ") + table)) return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkTmpSave(Workout& wk) {
    SqlTransaction transaction(db_.get());
    if (!wkTmpDelete() || !wkSave(wk, true)) return false;
    return transaction.commit();
}

bool RoutineStore::wkTmpBegin(Workout& wk) {
    RecordSnapshot snapshot(wk);
    wk.createSupsetHeaders();
    if (wkTmpSave(wk)) return true;
    snapshot.restore();
    return false;
}

bool RoutineStore::wkTmpExists(int idn) {
    return userDb_.sqlInt("SELECT id FROM edt_workout", -123456789) == idn;
}

std::shared_ptr<Workout> RoutineStore::wkTmpByIdn(int /*idn: the copy holds one routine*/) {
    auto wk = std::make_shared<Workout>();
    {
        SqlStatement statement(db_.get(),
                               std::string("SELECT ") + kWkHeaderColumns + " FROM edt_workout");
        if (statement.step()) wkHdrReadFromStatement(*wk, statement);
    }
    wkLoadBody(*wk, true);
    return wk;
}

int RoutineStore::wkNextOrdno(const Workout& wk) const {
    int largest = -1;
    for (const auto& hdr : wkHeaders_) {
        if (hdr->split == wk.split && hdr->equip == wk.equip && hdr->dif == wk.dif) {
            largest = std::max(largest, hdr->ordno);
        }
    }
    return largest + 1;
}

bool RoutineStore::wkTmpCommit(Workout& wk) {
    RecordSnapshot snapshot(wk);
    if (wkTmpCommitRecord(wk)) return true;
    snapshot.restore();
    return false;
}

bool RoutineStore::wkTmpCommitRecord(Workout& wk) {
    wk.applySupsetHeaders();
    wk.removeSupsetHeaders();
    if (wk.idn == 0) {
        wk.uid = newUid("wk");
        for (const auto& day : wk.days) day->uid = newUid("wd");
        // The table, not the header cache, decides the id: the cache may belong to the file that
        // was current before a switch.
        wk.idn = wkNewCustIdn();
        wk.ordno = wkNextOrdno(wk);
    }
    for (const auto& day : wk.days) {
        if (day->uid == 0) day->uid = newUid("wd");
    }
    SqlTransaction transaction(db_.get());
    if (!wkDelete(wk.idn, false) || !wkSave(wk, false) || !wkTmpDelete()) return false;
    if (!transaction.commit()) return false;

    auto cached = wk.copy();
    for (const auto& day : cached->days) {
        if (!day->moves) continue;
        for (const auto& move : *day->moves) move->sets.reset();
    }
    auto sameId = std::find_if(wkHeaders_.begin(), wkHeaders_.end(),
                               [&](const auto& hdr) { return hdr->idn == wk.idn; });
    if (sameId != wkHeaders_.end()) {
        *sameId = cached;
    } else {
        auto sameOrdno = std::find_if(wkHeaders_.begin(), wkHeaders_.end(),
                                      [&](const auto& hdr) { return hdr->ordno == wk.ordno; });
        wkHeaders_.insert(sameOrdno, cached);
    }
    return true;
}

// ---- Header and days

bool RoutineStore::wkUpdateHdr(Workout& wk, bool tmp) {
    SqlFields fields = wkHeaderFields(wk);
    std::vector<SqlValue> values = sqlValues(fields);
    values.emplace_back(std::int64_t{wk.idn});
    return userDb_.execList(
        "UPDATE " + prefix(tmp) + "workout SET " + sqlAssignments(fields) + " WHERE id=?", values);
}

bool RoutineStore::wkInsertLastDay(Workout& wk, bool tmp) {
    int last = static_cast<int>(wk.days.size()) - 1;
    SqlTransaction transaction(db_.get());
    std::vector<SqlValue> row{std::int64_t{wk.idn}, std::int64_t{last + 1}};
    for (SqlValue& value : sqlValues(wkDayFields(dayAt(wk, last)))) row.push_back(std::move(value));
    row.emplace_back(storedTime(fnd::clock().now()));
    if (!userDb_.execList("INSERT INTO " + prefix(tmp) +
                              "wday (wk, num, color, descr, uid, metcode, rem, dt) VALUES (" +
                              sqlParameters(row.size()) + ")",
                          row) ||
        !wkInsertMovesAndSetsForDayInd(wk, tmp, last)) {
        return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkDeleteDayInd(Workout& wk, bool tmp, int dayInd, bool renum) {
    SqlTransaction transaction(db_.get());
    std::string p = prefix(tmp);
    const int num = dayInd + 1;
    if (!userDb_.exec("DELETE FROM " + p + "wday WHERE wk=? AND num=?", wk.idn, num) ||
        !userDb_.exec("DELETE FROM " + p + "wmove WHERE wk=? AND daynum=?", wk.idn, num) ||
        !userDb_.exec("DELETE FROM " + p + "wset WHERE wk=? AND daynum=?", wk.idn, num)) {
        return false;
    }
    if (renum && dayInd + 1 < static_cast<int>(wk.days.size())) {
        // Rows are updated in key order, so each lands on the number just freed below it.
        if (!userDb_.exec("UPDATE " + p + "wday SET num=num-1 WHERE wk=? AND num>?", wk.idn, num) ||
            !userDb_.exec("UPDATE " + p + "wmove SET daynum=daynum-1 WHERE wk=? AND daynum>?",
                          wk.idn, num) ||
            !userDb_.exec("UPDATE " + p + "wset SET daynum=daynum-1 WHERE wk=? AND daynum>?",
                          wk.idn, num)) {
            return false;
        }
    }
    return transaction.commit();
}

bool RoutineStore::wkUpdateDayHdrInd(Workout& wk, bool tmp, int dayInd) {
    SqlFields fields = wkDayFields(dayAt(wk, dayInd));
    std::vector<SqlValue> values = sqlValues(fields);
    values.emplace_back(std::int64_t{wk.idn});
    values.emplace_back(std::int64_t{dayInd + 1});
    return userDb_.execList(
        "UPDATE " + prefix(tmp) + "wday SET " + sqlAssignments(fields) + " WHERE wk=? AND num=?",
        values);
}

bool RoutineStore::wkUpdateHdrAndDay(Workout& wk, int dayInd) {
    SqlTransaction transaction(db_.get());
    return wkUpdateHdr(wk, false) && wkReplaceDayInd(wk, false, dayInd) && transaction.commit();
}

bool RoutineStore::wkReplaceDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db_.get());
    if (!wkDeleteDayInd(wk, tmp, dayInd, false) || !wkSaveDaysFromInd(wk, tmp, dayInd, dayInd)) {
        return false;
    }
    return transaction.commit();
}

// ---- Moves and sets

bool RoutineStore::wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    const WMove& move = *movesOf(dayAt(wk, dayInd))[static_cast<size_t>(moveInd)];
    SqlFields fields = wkMoveFields(move);
    std::vector<SqlValue> values = sqlValues(fields);
    values.insert(values.end(), {storedTime(fnd::clock().now()), std::int64_t{wk.idn},
                                 std::int64_t{dayInd + 1}, std::int64_t{move.num}});
    return userDb_.execList("UPDATE " + prefix(tmp) + "wmove SET " + sqlAssignments(fields) +
                                ", dt=? WHERE wk=? AND daynum=? AND num=?",
                            values);
}

bool RoutineStore::wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db_.get());
    int count = static_cast<int>(movesOf(dayAt(wk, dayInd)).size());
    for (int m = 0; m < count; ++m) {
        if (!wkUpdateMoveHdrForDayInd(wk, tmp, dayInd, m)) return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    const WMove& move = *movesOf(dayAt(wk, dayInd))[static_cast<size_t>(moveInd)];
    if (!move.sets) return true;
    SqlTransaction transaction(db_.get());
    for (size_t i = 0; i < move.sets->size(); ++i) {
        SqlFields fields = wkSetFields(*(*move.sets)[i]);
        std::vector<SqlValue> values = sqlValues(fields);
        values.insert(values.end(), {std::int64_t{wk.idn}, std::int64_t{dayInd + 1},
                                     std::int64_t{move.num}, static_cast<std::int64_t>(i + 1)});
        if (!userDb_.execList("UPDATE " + prefix(tmp) + "wset SET " + sqlAssignments(fields) +
                                  " WHERE wk=? AND daynum=? AND movenum=? AND setnum=?",
                              values)) {
            return false;
        }
    }
    return transaction.commit();
}

bool RoutineStore::wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db_.get());
    int count = static_cast<int>(movesOf(dayAt(wk, dayInd)).size());
    for (int m = 0; m < count; ++m) {
        if (!wkUpdateSetsForDayInd(wk, tmp, dayInd, m)) return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    const WMove& move = *movesOf(dayAt(wk, dayInd))[static_cast<size_t>(moveInd)];
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec("DELETE FROM " + prefix(tmp) + "wset WHERE wk=? AND daynum=? AND movenum=?",
                      wk.idn, dayInd + 1, move.num) ||
        !wkInsertSetsForDayInd(wk, tmp, dayInd, moveInd)) {
        return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db_.get());
    if (!userDb_.exec("DELETE FROM " + prefix(tmp) + "wset WHERE wk=? AND daynum=?", wk.idn,
                      dayInd + 1) ||
        !wkInsertSetsForDayInd(wk, tmp, dayInd)) {
        return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkInsertLastMoveInDayInd(Workout& wk, bool tmp, int dayInd) {
    int last = static_cast<int>(movesOf(dayAt(wk, dayInd)).size()) - 1;
    SqlTransaction transaction(db_.get());
    if (!wkInsertMovesForDayInd(wk, tmp, dayInd, last) ||
        !wkInsertSetsForDayInd(wk, tmp, dayInd, last)) {
        return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkReplaceDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    SqlTransaction transaction(db_.get());
    if (!wkUpdateMoveHdrForDayInd(wk, tmp, dayInd, moveInd) ||
        !wkReplaceSetsForDayInd(wk, tmp, dayInd, moveInd)) {
        return false;
    }
    return transaction.commit();
}

bool RoutineStore::wkDeleteDayIndMoveInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    return keepRecordOnFailure(wk, [&] {
        auto& moves = movesOf(dayAt(wk, dayInd));
        std::shared_ptr<WMove> removed = moves[static_cast<size_t>(moveInd)];
        moves.erase(moves.begin() + moveInd);
        SqlTransaction transaction(db_.get());
        if (!userDb_.exec("DELETE FROM " + prefix(tmp) + "wmove WHERE wk=? AND daynum=? AND num=?",
                          wk.idn, dayInd + 1, removed->num)) {
            return false;
        }
        if (hasSets(*removed) && !userDb_.exec("DELETE FROM " + prefix(tmp) +
                                                   "wset WHERE wk=? AND daynum=? AND movenum=?",
                                               wk.idn, dayInd + 1, removed->num)) {
            return false;
        }
        int last = static_cast<int>(moves.size()) - 1;
        if (!wkRenumMovesForDayInd(wk, tmp, dayInd, moveInd, last, -1, true)) return false;
        return transaction.commit();
    });
}

bool RoutineStore::wkRenumMovesForDayInd(Workout& wk, bool tmp, int dayInd, int fromInd, int toInd,
                                         int delta, bool restoreNums) {
    return keepRecordOnFailure(wk, [&] {
        if (fromInd > toInd) return true;
        auto& moves = movesOf(dayAt(wk, dayInd));
        int a = moves[static_cast<size_t>(fromInd)]->num;
        int b = moves[static_cast<size_t>(toInd)]->num;
        bool anySets = false;
        for (int i = fromInd; i <= toInd; ++i) {
            WMove& move = *moves[static_cast<size_t>(i)];
            move.num += delta;
            anySets = anySets || hasSets(move);
        }
        SqlTransaction transaction(db_.get());
        std::string p = prefix(tmp);
        const int shift = kParked + delta;
        if (!userDb_.exec("UPDATE " + p +
                              "wmove SET num=num+? WHERE wk=? AND daynum=? AND num BETWEEN ? AND ?",
                          shift, wk.idn, dayInd + 1, a, b)) {
            return false;
        }
        if (anySets &&
            !userDb_.exec(
                "UPDATE " + p +
                    "wset SET movenum=movenum+? WHERE wk=? AND daynum=? AND movenum BETWEEN ? "
                    "AND ?",
                shift, wk.idn, dayInd + 1, a, b)) {
            return false;
        }
        if (restoreNums && !wkRestoreParkedNums(wk, tmp)) return false;
        return transaction.commit();
    });
}

bool RoutineStore::wkRestoreParkedNums(const Workout& wk, bool tmp) {
    std::string p = prefix(tmp);
    return userDb_.exec("UPDATE " + p + "wmove SET num=num-?1 WHERE wk=?2 AND num>=?1", kParked,
                        wk.idn) &&
           userDb_.exec("UPDATE " + p + "wset SET movenum=movenum-?1 WHERE wk=?2 AND movenum>=?1",
                        kParked, wk.idn);
}

bool RoutineStore::wkRenumMovesForDayInd1(Workout& wk, bool tmp, int dayInd1, int dayInd2) {
    return keepRecordOnFailure(wk, [&] {
        int dayCount = static_cast<int>(wk.days.size());
        if (dayInd1 < 0 || dayInd1 >= dayCount) return true;
        std::vector<int> days{dayInd1};
        if (dayInd2 != dayInd1 && dayInd2 >= 0 && dayInd2 < dayCount) days.push_back(dayInd2);
        SqlTransaction transaction(db_.get());
        std::string p = prefix(tmp);
        for (int d : days) {
            if (!userDb_.exec("UPDATE " + p + "wmove SET num=num+? WHERE wk=? AND daynum=?",
                              kParked, wk.idn, d + 1) ||
                !userDb_.exec("UPDATE " + p + "wset SET movenum=movenum+? WHERE wk=? AND daynum=?",
                              kParked, wk.idn, d + 1)) {
                return false;
            }
        }
        for (int d : days) {
            auto& moves = movesOf(dayAt(wk, d));
            for (size_t i = 0; i < moves.size(); ++i) {
                WMove& move = *moves[i];
                const int from = move.num + kParked;
                const int to = static_cast<int>(i + 1);
                if (!userDb_.exec(
                        "UPDATE " + p + "wmove SET num=? WHERE wk=? AND daynum=? AND num=?", to,
                        wk.idn, d + 1, from) ||
                    !userDb_.exec(
                        "UPDATE " + p + "wset SET movenum=? WHERE wk=? AND daynum=? AND movenum=?",
                        to, wk.idn, d + 1, from)) {
                    return false;
                }
                move.num = static_cast<int32_t>(i + 1);
            }
        }
        return transaction.commit();
    });
}

bool RoutineStore::wkFromDayInd(Workout& wk, bool tmp, int fromDayInd, int fromMoveInd, int count,
                                int toDayInd, int toMoveInd) {
    return keepRecordOnFailure(wk, [&] {
        if (fromDayInd == toDayInd && fromMoveInd == toMoveInd) return true;
        auto& source = movesOf(dayAt(wk, fromDayInd));
        std::vector<std::shared_ptr<WMove>> taken(source.begin() + fromMoveInd,
                                                  source.begin() + fromMoveInd + count);
        source.erase(source.begin() + fromMoveInd, source.begin() + fromMoveInd + count);

        SqlTransaction transaction(db_.get());
        if (fromDayInd != toDayInd && !taken.empty()) {
            int smallest = taken.front()->num;
            for (const auto& move : taken) smallest = std::min(smallest, move->num);
            std::string p = prefix(tmp);
            int largest =
                userDb_.queryInt("SELECT MAX(num) FROM " + p + "wmove WHERE wk=? AND daynum=?", 0,
                                 wk.idn, toDayInd + 1);
            int k = largest + 1 - smallest;
            // The moved rows: the target day and shift, then the routine, the source day and
            // the move numbers.
            std::vector<SqlValue> values{std::int64_t{toDayInd + 1}, std::int64_t{k},
                                         std::int64_t{wk.idn}, std::int64_t{fromDayInd + 1}};
            for (const auto& move : taken) values.emplace_back(std::int64_t{move->num});
            const std::string nums = sqlParameters(taken.size());
            if (!userDb_.execList(
                    "UPDATE " + p +
                        "wmove SET daynum=?, num=num+? WHERE wk=? AND daynum=? AND num IN (" +
                        nums + ")",
                    values) ||
                !userDb_.execList(
                    "UPDATE " + p +
                        "wset SET daynum=?, movenum=movenum+? WHERE wk=? AND daynum=? AND "
                        "movenum IN (" +
                        nums + ")",
                    values)) {
                return false;
            }
            for (const auto& move : taken) move->num += k;
        }
        auto& target = movesOf(dayAt(wk, toDayInd));
        target.insert(target.begin() + toMoveInd, taken.begin(), taken.end());
        if (!wkRenumMovesForDayInd1(wk, tmp, fromDayInd, toDayInd)) return false;
        return transaction.commit();
    });
}
