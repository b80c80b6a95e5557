/*
 * Edits routines both in the Workout record and in the stored rows, in the main tables or in the
 * "edt_" copies. wkTmpBegin opens a session by writing the routine with superset header moves to
 * the copies, the edit methods then work on either set of tables, and wkTmpCommit turns the
 * headers back into supersets and replaces the stored routine. Indexes into the record count from
 * 0, while day, move and set numbers in the tables count from 1. Methods open their own
 * transaction even inside another one, and those that change the record first put it back on
 * failure.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Clock.h"

// Move and set numbers of a day stay below this while rows are renumbered: a row is first parked
// above it, so that no two rows of a day ever share a number on the way.
static constexpr int kParked = 1000;

namespace {

// Chooses the table set: the edit copies for tmp, the main tables otherwise.
std::string prefix(bool tmp) {
    return tmp ? "edt_" : "";
}

// The index is not checked; the caller must pass an existing day.
CDay& dayAt(Workout& wk, int dayInd) {
    return *(wk.days)[static_cast<size_t>(dayInd)];
}

// Gives a day without a move list an empty one, so even a reading caller may change the record.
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
    // Saves two things for each day: the list of pointers and, by value, the moves they point to.
    // The pointers alone would not bring back a changed number or superset.
    explicit RecordSnapshot(Workout& wk) : wk_(wk), idn_(wk.idn), uid_(wk.uid), ordno_(wk.ordno) {
        for (const auto& day : wk.days) {
            DayState state{day->uid, day->moves, {}};
            if (day->moves) {
                for (const auto& move : *day->moves) state.moves.push_back(*move);
            }
            days_.push_back(std::move(state));
        }
    }

    // Days are matched by position and the day list itself is not saved, so adding or removing a
    // day is not undone here.
    void restore() {
        wk_.idn = idn_;
        wk_.uid = uid_;
        wk_.ordno = ordno_;
        for (size_t d = 0; d < days_.size() && d < wk_.days.size(); ++d) {
            CDay& day = *wk_.days[d];
            day.uid = days_[d].uid;
            // The list goes back first, because the saved values are indexed by its order. Writing
            // into the original objects keeps other holders of these moves in step.
            day.moves = days_[d].list;
            if (!day.moves) continue;
            for (size_t m = 0; m < day.moves->size(); ++m) *(*day.moves)[m] = days_[d].moves[m];
        }
    }

  private:
    struct DayState {
        int32_t uid;
        // Holding the pointers also keeps a move alive that the edit took out of its day.
        std::optional<CDay::MoveList> list;
        std::vector<WMove> moves;  // the values of the listed moves
    };

    // A reference, so the routine must outlive the snapshot.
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
    // Calls may nest: an inner failure goes back to the inner start, and the outer call then goes
    // back to its own.
    RecordSnapshot snapshot(wk);
    if (edit()) return true;
    snapshot.restore();
    return false;
}

}  // namespace

// A set uidSource_ takes the place of the device-based generator.
std::int32_t KVModel::newUid(std::string_view subject) {
    return uidSource_ ? uidSource_(subject) : KVUtils::uidForDevice(deviceUid_, subject);
}

// ---- Edit session

bool KVModel::wkTmpDelete() {
    // Groups the four deletes, so the edit copy is emptied as a whole or kept.
    SqlTransaction transaction(db());
    for (const char* table : {"edt_workout", "edt_wday", "edt_wmove", "edt_wset"}) {
        if (!sqlExecStatement(std::string("DELETE FROM ") + table)) return false;
    }
    return transaction.commit();
}

// The edit tables hold one routine, so the old copy is cleared first, within the same transaction.
bool KVModel::wkTmpSave(Workout& wk) {
    SqlTransaction transaction(db());
    if (!wkTmpDelete() || !wkSave(wk, true)) return false;
    return transaction.commit();
}

bool KVModel::wkTmpBegin(Workout& wk) {
    RecordSnapshot snapshot(wk);
    // Must come before the save, because the stored edit copy is meant to contain the header
    // moves. The commit takes them out again.
    wk.createSupsetHeaders();
    if (wkTmpSave(wk)) return true;
    snapshot.restore();
    return false;
}

bool KVModel::wkTmpExists(int idn) {
    // The odd default stands for an empty table. It must not be 0, since a new routine is edited
    // under id 0.
    return sqlInt("SELECT id FROM edt_workout", -123456789) == idn;
}

// Always returns an object; without a stored header it has the default header fields.
std::shared_ptr<Workout> KVModel::wkTmpByIdn(int /*idn: the copy holds one routine*/) {
    auto wk = std::make_shared<Workout>();
    {
        SqlStatement statement(db(),
                               std::string("SELECT ") + kWkHeaderColumns + " FROM edt_workout");
        if (statement.step()) wkHdrReadFromStatement(*wk, statement);
    }
    wkLoadBody(*wk, true);
    return wk;
}

// Looks only at cached routines with the same split, equip and dif. Numbers 0, 1 and 4 give 5, so
// gaps are not refilled, and the first of its kind gets 0.
int KVModel::wkNextOrdno(const Workout& wk) const {
    int largest = -1;
    for (const auto& hdr : wkHeaders_) {
        if (hdr->split == wk.split && hdr->equip == wk.equip && hdr->dif == wk.dif) {
            largest = std::max(largest, hdr->ordno);
        }
    }
    return largest + 1;
}

// The snapshot is taken before the headers are removed and new ids are given, so a failed commit
// can be tried again with the same record.
bool KVModel::wkTmpCommit(Workout& wk) {
    RecordSnapshot snapshot(wk);
    if (wkTmpCommitRecord(wk)) return true;
    snapshot.restore();
    return false;
}

bool KVModel::wkTmpCommitRecord(Workout& wk) {
    // The supersets must be read from the header moves before those are removed.
    wk.applySupsetHeaders();
    wk.removeSupsetHeaders();
    // Id 0 marks a routine not stored yet. It gets its own id and order number, and its days get
    // new uids even if they already had some.
    if (wk.idn == 0) {
        wk.uid = newUid("wk");
        for (const auto& day : wk.days) day->uid = newUid("wd");
        // The table, not the header cache, decides the id: the cache may belong to the file that
        // was current before a switch.
        wk.idn = wkNewCustIdn();
        wk.ordno = wkNextOrdno(wk);
    }
    // Covers days that were added while editing an existing routine.
    for (const auto& day : wk.days) {
        if (day->uid == 0) day->uid = newUid("wd");
    }
    SqlTransaction transaction(db());
    // The routine is replaced as a whole: old rows out, new rows in, edit copy cleared. One
    // transaction means a failure in any step keeps both the stored routine and the edit session.
    if (!wkDelete(wk.idn, false) || !wkSave(wk, false) || !wkTmpDelete()) return false;
    if (!transaction.commit()) return false;

    // The cache follows only after the commit. It gets its own copy without sets, which relies on
    // copy() giving separate moves; otherwise the reset would strip the caller's record.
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
        // Goes before the first cached header with the same ordno; if there is none, the position
        // is end() and the header is appended.
        wkHeaders_.insert(sameOrdno, cached);
    }
    return true;
}

// ---- Header and days

bool KVModel::wkUpdateHdr(Workout& wk, bool tmp) {
    return sqlExecStatement("UPDATE " + prefix(tmp) + "workout SET " +
                            sqlAssignments(wkHeaderFields(wk)) +
                            " WHERE id=" + std::to_string(wk.idn));
}

// The new day must already be the last one in wk.days. With three days, last is 2 and the row gets
// number 3.
bool KVModel::wkInsertLastDay(Workout& wk, bool tmp) {
    int last = static_cast<int>(wk.days.size()) - 1;
    SqlTransaction transaction(db());
    // The order must match the column list below: routine, number, the day fields, then the time.
    std::string row = std::to_string(wk.idn) + ", " + std::to_string(last + 1) + ", " +
                      sqlValues(wkDayFields(dayAt(wk, last))) + ", " +
                      storedTimeText(fnd::clock().now());
    if (!sqlExecStatement("INSERT INTO " + prefix(tmp) +
                          "wday (wk, num, color, descr, uid, metcode, rem, dt) VALUES (" + row +
                          ")") ||
        !wkInsertMovesAndSetsForDayInd(wk, tmp, last)) {
        return false;
    }
    return transaction.commit();
}

// Removes the day's rows but leaves wk.days alone. With renum false the number stays free, which
// wkReplaceDayInd uses to write the day back into the same place.
bool KVModel::wkDeleteDayInd(Workout& wk, bool tmp, int dayInd, bool renum) {
    SqlTransaction transaction(db());
    std::string p = prefix(tmp);
    std::string wkIs = " WHERE wk=" + std::to_string(wk.idn);
    std::string num = std::to_string(dayInd + 1);
    if (!sqlExecStatement("DELETE FROM " + p + "wday" + wkIs + " AND num=" + num) ||
        !sqlExecStatement("DELETE FROM " + p + "wmove" + wkIs + " AND daynum=" + num) ||
        !sqlExecStatement("DELETE FROM " + p + "wset" + wkIs + " AND daynum=" + num)) {
        return false;
    }
    // Counts wk.days as still holding the deleted day. With three days and dayInd 1, 2 < 3 holds
    // and day 3 becomes day 2; for the last day nothing follows, so nothing is renumbered.
    if (renum && dayInd + 1 < static_cast<int>(wk.days.size())) {
        // Rows are updated in key order, so each lands on the number just freed below it.
        if (!sqlExecStatement("UPDATE " + p + "wday SET num=num-1" + wkIs + " AND num>" + num) ||
            !sqlExecStatement("UPDATE " + p + "wmove SET daynum=daynum-1" + wkIs + " AND daynum>" +
                              num) ||
            !sqlExecStatement("UPDATE " + p + "wset SET daynum=daynum-1" + wkIs + " AND daynum>" +
                              num)) {
            return false;
        }
    }
    return transaction.commit();
}

bool KVModel::wkUpdateDayHdrInd(Workout& wk, bool tmp, int dayInd) {
    return sqlExecStatement(
        "UPDATE " + prefix(tmp) + "wday SET " + sqlAssignments(wkDayFields(dayAt(wk, dayInd))) +
        " WHERE wk=" + std::to_string(wk.idn) + " AND num=" + std::to_string(dayInd + 1));
}

// The same index is passed as first and last, so just this day is written again.
bool KVModel::wkReplaceDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db());
    if (!wkDeleteDayInd(wk, tmp, dayInd, false) || !wkSaveDaysFromInd(wk, tmp, dayInd, dayInd)) {
        return false;
    }
    return transaction.commit();
}

// ---- Moves and sets

bool KVModel::wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    // The row is found by the move's own num, not by its index, so num must match what is stored.
    const WMove& move = *movesOf(dayAt(wk, dayInd))[static_cast<size_t>(moveInd)];
    return sqlExecStatement(
        "UPDATE " + prefix(tmp) + "wmove SET " + sqlAssignments(wkMoveFields(move)) +
        ", dt=" + storedTimeText(fnd::clock().now()) + " WHERE wk=" + std::to_string(wk.idn) +
        " AND daynum=" + std::to_string(dayInd + 1) + " AND num=" + std::to_string(move.num));
}

// Updates the rows of the whole day in one transaction, so a failure at one move does not leave
// the day half changed.
bool KVModel::wkUpdateMoveHdrForDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db());
    int count = static_cast<int>(movesOf(dayAt(wk, dayInd)).size());
    for (int m = 0; m < count; ++m) {
        if (!wkUpdateMoveHdrForDayInd(wk, tmp, dayInd, m)) return false;
    }
    return transaction.commit();
}

// Overwrites existing set rows by position and neither adds nor removes any. After a change in the
// number of sets, wkReplaceSetsForDayInd is the one to use.
bool KVModel::wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    const WMove& move = *movesOf(dayAt(wk, dayInd))[static_cast<size_t>(moveInd)];
    if (!move.sets) return true;
    SqlTransaction transaction(db());
    std::string where = " WHERE wk=" + std::to_string(wk.idn) +
                        " AND daynum=" + std::to_string(dayInd + 1) +
                        " AND movenum=" + std::to_string(move.num) + " AND setnum=";
    for (size_t i = 0; i < move.sets->size(); ++i) {
        if (!sqlExecStatement("UPDATE " + prefix(tmp) + "wset SET " +
                              sqlAssignments(wkSetFields(*(*move.sets)[i])) + where +
                              std::to_string(i + 1))) {
            return false;
        }
    }
    return transaction.commit();
}

bool KVModel::wkUpdateSetsForDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db());
    int count = static_cast<int>(movesOf(dayAt(wk, dayInd)).size());
    for (int m = 0; m < count; ++m) {
        if (!wkUpdateSetsForDayInd(wk, tmp, dayInd, m)) return false;
    }
    return transaction.commit();
}

// Deletes and inserts again instead of updating, so the number of sets may differ from what was
// stored.
bool KVModel::wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    const WMove& move = *movesOf(dayAt(wk, dayInd))[static_cast<size_t>(moveInd)];
    SqlTransaction transaction(db());
    if (!sqlExecStatement("DELETE FROM " + prefix(tmp) + "wset WHERE wk=" + std::to_string(wk.idn) +
                          " AND daynum=" + std::to_string(dayInd + 1) +
                          " AND movenum=" + std::to_string(move.num)) ||
        !wkInsertSetsForDayInd(wk, tmp, dayInd, moveInd)) {
        return false;
    }
    return transaction.commit();
}

// Clears the sets of the whole day, including those stored under a number that no move in the
// record has any more.
bool KVModel::wkReplaceSetsForDayInd(Workout& wk, bool tmp, int dayInd) {
    SqlTransaction transaction(db());
    if (!sqlExecStatement("DELETE FROM " + prefix(tmp) + "wset WHERE wk=" + std::to_string(wk.idn) +
                          " AND daynum=" + std::to_string(dayInd + 1)) ||
        !wkInsertSetsForDayInd(wk, tmp, dayInd)) {
        return false;
    }
    return transaction.commit();
}

// The move must already be the last one in the day's list.
bool KVModel::wkInsertLastMoveInDayInd(Workout& wk, bool tmp, int dayInd) {
    int last = static_cast<int>(movesOf(dayAt(wk, dayInd)).size()) - 1;
    SqlTransaction transaction(db());
    if (!wkInsertMovesForDayInd(wk, tmp, dayInd, last) ||
        !wkInsertSetsForDayInd(wk, tmp, dayInd, last)) {
        return false;
    }
    return transaction.commit();
}

// Despite the shared name, this overload handles a single move: its row is updated and its sets
// are replaced.
bool KVModel::wkReplaceDayInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    SqlTransaction transaction(db());
    if (!wkUpdateMoveHdrForDayInd(wk, tmp, dayInd, moveInd) ||
        !wkReplaceSetsForDayInd(wk, tmp, dayInd, moveInd)) {
        return false;
    }
    return transaction.commit();
}

bool KVModel::wkDeleteDayIndMoveInd(Workout& wk, bool tmp, int dayInd, int moveInd) {
    return keepRecordOnFailure(wk, [&] {
        auto& moves = movesOf(dayAt(wk, dayInd));
        // Keeps the move alive after the erase, as its num is still needed to find the rows.
        std::shared_ptr<WMove> removed = moves[static_cast<size_t>(moveInd)];
        moves.erase(moves.begin() + moveInd);
        SqlTransaction transaction(db());
        std::string where =
            " WHERE wk=" + std::to_string(wk.idn) + " AND daynum=" + std::to_string(dayInd + 1);
        if (!sqlExecStatement("DELETE FROM " + prefix(tmp) + "wmove" + where +
                              " AND num=" + std::to_string(removed->num))) {
            return false;
        }
        if (hasSets(*removed) &&
            !sqlExecStatement("DELETE FROM " + prefix(tmp) + "wset" + where +
                              " AND movenum=" + std::to_string(removed->num))) {
            return false;
        }
        int last = static_cast<int>(moves.size()) - 1;
        // After the erase, moveInd points at the first move behind the gap. Deleting the second of
        // moves 1 to 4 leaves 1, 3, 4, and shifting the last two by -1 gives 1, 2, 3. If the last
        // move was deleted, the range is empty and nothing is done.
        if (!wkRenumMovesForDayInd(wk, tmp, dayInd, moveInd, last, -1, true)) return false;
        return transaction.commit();
    });
}

// Shifts the numbers of a run of moves by delta, in the record and in the rows. With restoreNums
// false the rows stay parked, and wkRestoreParkedNums must run before they are looked up by number
// again.
bool KVModel::wkRenumMovesForDayInd(Workout& wk, bool tmp, int dayInd, int fromInd, int toInd,
                                    int delta, bool restoreNums) {
    return keepRecordOnFailure(wk, [&] {
        if (fromInd > toInd) return true;
        auto& moves = movesOf(dayAt(wk, dayInd));
        // Read before the loop changes the record, because the rows still carry the old numbers.
        // The moves between the two indexes must hold exactly the numbers from a to b, or the
        // range would catch other rows or miss some.
        int a = moves[static_cast<size_t>(fromInd)]->num;
        int b = moves[static_cast<size_t>(toInd)]->num;
        bool anySets = false;
        for (int i = fromInd; i <= toInd; ++i) {
            WMove& move = *moves[static_cast<size_t>(i)];
            move.num += delta;
            anySets = anySets || hasSets(move);
        }
        SqlTransaction transaction(db());
        std::string p = prefix(tmp);
        std::string wkIs = " WHERE wk=" + std::to_string(wk.idn);
        std::string day = " AND daynum=" + std::to_string(dayInd + 1);
        // Parking and shifting happen in one step. For numbers 3 and 4 with delta -1, adding 999
        // gives 1002 and 1003, and taking off 1000 later leaves 2 and 3.
        std::string shift = std::to_string(kParked + delta);
        std::string range = " BETWEEN " + std::to_string(a) + " AND " + std::to_string(b);
        if (!sqlExecStatement("UPDATE " + p + "wmove SET num=num+" + shift + wkIs + day +
                              " AND num" + range)) {
            return false;
        }
        if (anySets && !sqlExecStatement("UPDATE " + p + "wset SET movenum=movenum+" + shift +
                                         wkIs + day + " AND movenum" + range)) {
            return false;
        }
        if (restoreNums && !wkRestoreParkedNums(wk, tmp)) return false;
        return transaction.commit();
    });
}

// Brings down parked rows in every day of the routine, not just one. It opens no transaction of
// its own, so the caller's must cover both updates.
bool KVModel::wkRestoreParkedNums(const Workout& wk, bool tmp) {
    std::string p = prefix(tmp);
    std::string wkIs = " WHERE wk=" + std::to_string(wk.idn);
    std::string parked = std::to_string(kParked);
    return sqlExecStatement("UPDATE " + p + "wmove SET num=num-" + parked + wkIs +
                            " AND num>=" + parked) &&
           sqlExecStatement("UPDATE " + p + "wset SET movenum=movenum-" + parked + wkIs +
                            " AND movenum>=" + parked);
}

// Numbers the moves of one or two days from 1 in list order. An invalid first day counts as
// nothing to do, and an invalid or equal second day is left out.
bool KVModel::wkRenumMovesForDayInd1(Workout& wk, bool tmp, int dayInd1, int dayInd2) {
    return keepRecordOnFailure(wk, [&] {
        int dayCount = static_cast<int>(wk.days.size());
        if (dayInd1 < 0 || dayInd1 >= dayCount) return true;
        std::vector<int> days{dayInd1};
        if (dayInd2 != dayInd1 && dayInd2 >= 0 && dayInd2 < dayCount) days.push_back(dayInd2);
        std::string dayList;
        // Days 0 and 2 give "1,3".
        for (int d : days) dayList += (dayList.empty() ? "" : ",") + std::to_string(d + 1);

        SqlTransaction transaction(db());
        std::string p = prefix(tmp);
        std::string wkIs = " WHERE wk=" + std::to_string(wk.idn);
        std::string parked = std::to_string(kParked);
        // Both days are parked completely before any final number is given. Without that, swapping
        // moves 1 and 2 would put two rows on the same number and the next update would catch
        // both.
        if (!sqlExecStatement("UPDATE " + p + "wmove SET num=num+" + parked + wkIs +
                              " AND daynum IN (" + dayList + ")") ||
            !sqlExecStatement("UPDATE " + p + "wset SET movenum=movenum+" + parked + wkIs +
                              " AND daynum IN (" + dayList + ")")) {
            return false;
        }
        for (int d : days) {
            auto& moves = movesOf(dayAt(wk, d));
            std::string day = " AND daynum=" + std::to_string(d + 1);
            for (size_t i = 0; i < moves.size(); ++i) {
                WMove& move = *moves[i];
                // Uses the number from before the edit, so the record's num must still match the
                // stored row. For a list ordered 2, 1, row 1002 becomes 1 and row 1001 becomes 2.
                std::string from = std::to_string(move.num + kParked);
                std::string to = std::to_string(i + 1);
                if (!sqlExecStatement("UPDATE " + p + "wmove SET num=" + to + wkIs + day +
                                      " AND num=" + from) ||
                    !sqlExecStatement("UPDATE " + p + "wset SET movenum=" + to + wkIs + day +
                                      " AND movenum=" + from)) {
                    return false;
                }
                // Changed only after the rows, since the lookup above needs the old number.
                move.num = static_cast<int32_t>(i + 1);
            }
        }
        return transaction.commit();
    });
}

// Moves count neighbouring moves to another place in the same day or in another one. toMoveInd is
// the position after the moves have been taken out: in A, B, C, D, taking A to index 2 gives B, C,
// A, D.
bool KVModel::wkFromDayInd(Workout& wk, bool tmp, int fromDayInd, int fromMoveInd, int count,
                           int toDayInd, int toMoveInd) {
    return keepRecordOnFailure(wk, [&] {
        if (fromDayInd == toDayInd && fromMoveInd == toMoveInd) return true;
        auto& source = movesOf(dayAt(wk, fromDayInd));
        std::vector<std::shared_ptr<WMove>> taken(source.begin() + fromMoveInd,
                                                  source.begin() + fromMoveInd + count);
        source.erase(source.begin() + fromMoveInd, source.begin() + fromMoveInd + count);

        SqlTransaction transaction(db());
        // Within one day the rows already have the right daynum, so the final renumbering is
        // enough.
        if (fromDayInd != toDayInd && !taken.empty()) {
            std::string nums;
            int smallest = taken.front()->num;
            for (const auto& move : taken) {
                nums += (nums.empty() ? "" : ",") + std::to_string(move->num);
                smallest = std::min(smallest, move->num);
            }
            std::string p = prefix(tmp);
            std::string wkIs = " WHERE wk=" + std::to_string(wk.idn);
            int largest = sqlInt("SELECT MAX(num) FROM " + p + "wmove" + wkIs +
                                     " AND daynum=" + std::to_string(toDayInd + 1),
                                 0);
            // Places the moved rows behind the target day's last number to avoid clashes. If the
            // target ends at 5 and moves 2 and 3 arrive, k is 4 and they become 6 and 7; for an
            // empty day k is -1 and they become 1 and 2.
            int k = largest + 1 - smallest;
            std::string target = std::to_string(toDayInd + 1);
            std::string fromDay = " AND daynum=" + std::to_string(fromDayInd + 1);
            if (!sqlExecStatement("UPDATE " + p + "wmove SET daynum=" + target + ", num=num+" +
                                  std::to_string(k) + wkIs + fromDay + " AND num IN (" + nums +
                                  ")") ||
                !sqlExecStatement("UPDATE " + p + "wset SET daynum=" + target +
                                  ", movenum=movenum+" + std::to_string(k) + wkIs + fromDay +
                                  " AND movenum IN (" + nums + ")")) {
                return false;
            }
            // Keeps the record in step with the rows, because the renumbering below finds each row
            // by this number.
            for (const auto& move : taken) move->num += k;
        }
        auto& target = movesOf(dayAt(wk, toDayInd));
        target.insert(target.begin() + toMoveInd, taken.begin(), taken.end());
        // Closes the gap in the source day and turns the temporary numbers in the target day into
        // list positions.
        if (!wkRenumMovesForDayInd1(wk, tmp, fromDayInd, toDayInd)) return false;
        return transaction.commit();
    });
}
