/*
 * Works out the table's sections, rows, heights and permissions from the routine at each call,
 * keeping only the pick flag between calls. An index path is turned into a day and a move index,
 * and moveAt joins the two; its null marks a row that stands for no move, which rowKind, the
 * heights and the delete and move checks build on. commitDelete and moveRow use the same mapping
 * to write through the routine store, then have the superset headers recomputed.
 */
#include "Classes/routines/WkDetailsTable.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/WkDetailsLogic.h"

// The stored flag counts only in pick mode, so a value left over has no effect elsewhere.
bool WkDetailsTable::pickingMulti() const {
    return logic_.mode().combined && pickingMulti_;
}

// An idn of zero or less marks the user's own routine here; one with a positive idn can be in
// editing mode and still gets no add rows and no deleting.
bool WkDetailsTable::editingOwn() const {
    const auto& wk = logic_.workout();
    return logic_.editing() && wk && wk->idn <= 0;
}

// Never less than one, even without a routine. Three days give 3 sections, or 4 while the user's
// own routine is edited; showing a single day gives 1 whatever the mode.
int WkDetailsTable::numberOfSections() const {
    const auto& wk = logic_.workout();
    if (logic_.mode().showOnlyDayNum > 0) return 1;
    const int days = wk ? static_cast<int>(wk->days.size()) : 0;
    const int sections = days + (editingOwn() ? 1 : 0);
    return sections < 1 ? 1 : sections;
}

std::shared_ptr<CDay> WkDetailsTable::dayOfSection(int section) const {
    return logic_.getDayForSection(section);
}

int WkDetailsTable::movesCount(int section) const {
    auto day = dayOfSection(section);
    return day && day->moves ? static_cast<int>(day->moves->size()) : 0;
}

// The two extra rows exclude each other: a day with 4 moves has 5 rows when picking several or
// editing one's own, never 6. A section without a day has none.
int WkDetailsTable::numberOfRows(int section) const {
    if (!dayOfSection(section)) return 0;
    int rows = movesCount(section);
    if (pickingMulti())
        ++rows;
    else if (editingOwn())
        ++rows;
    return rows;
}

int WkDetailsTable::moveIndOf(const ui::IndexPath& path) const {
    return WkDetailsLogic::getMoveIndForRow(path.row, logic_.mode().combined, pickingMulti_);
}

// Both bounds are tested because the extra rows map outside the moves: with 4 moves, index 4 or a
// negative one gives null.
std::shared_ptr<WMove> WkDetailsTable::moveAt(const ui::IndexPath& path) const {
    auto day = dayOfSection(path.section);
    const int m = moveIndOf(path);
    if (!day || !day->moves || m < 0 || m >= static_cast<int>(day->moves->size())) return nullptr;
    return (*day->moves)[static_cast<size_t>(m)];
}

// The sum stays within 0 to 7, below the first RowKind value of 100, so one int can carry either.
// Editing with planned performance gives 1 + 2 = 3.
int WkDetailsTable::moveFlags() const {
    const auto& wk = logic_.workout();
    int flags = logic_.editing() ? 1 : 0;
    if (wk && wk->perfSchedType != 0) flags |= 2;
    if (ctx_.data.prefsRef().wkShowMss) flags |= 4;
    return flags;
}

// The order matters: a real move wins over the extra rows, and a move without an exercise is a
// superset's header. Row 0 is tested for add-all before the add-move answer, which takes the
// remaining rows.
int WkDetailsTable::rowKind(const ui::IndexPath& path) const {
    if (auto move = moveAt(path)) return move->ex ? moveFlags() : KindSupsetHdr;
    if (pickingMulti() && path.row == 0) return KindAddAll;
    if (editingOwn()) return KindAddMove;
    return KindEmpty;
}

// In a superset of three the moves give 5, 4 and 6. With a single move the first test wins and
// gives 5. Headers carry a negative supset, so they leave with 0 like plain moves.
int WkDetailsTable::supsetMode(const ui::IndexPath& path) const {
    auto move = moveAt(path);
    auto day = dayOfSection(path.section);
    if (!move || !day || move->supset < 1) return 0;
    const SupsetMoveStats stats = day->querySupsetMove(move.get());
    if (stats.moveNum == 1) return 5;
    if (stats.moveNum == stats.movesCount) return 6;
    return 4;
}

// A superset shows one note, at its first move; the later ones give nullopt, which differs from
// the empty string of a move without a note. While editing, the text comes from the header row
// just before the first move: a first move at index 3 reads index 2.
std::optional<std::string> WkDetailsTable::moveNote(const ui::IndexPath& path) const {
    auto move = moveAt(path);
    auto day = dayOfSection(path.section);
    if (!move || !day) return std::nullopt;
    const WMove* source = move.get();
    if (move->supset >= 1) {
        const SupsetMoveStats stats = day->querySupsetMove(move.get());
        if (stats.moveNum > 1) return std::nullopt;
        const int hdr = stats.firstMoveInd - 1;
        if (logic_.editing() && hdr >= 0 && hdr < static_cast<int>(day->moves->size()))
            source = (*day->moves)[static_cast<size_t>(hdr)].get();
    }
    if (source->descr.empty() && logic_.editing()) return std::string("...");
    return source->descr;
}

// The add-day test comes first, so a routine with no days yields AddDay for section 0. A routine
// with a single day shows no header over it.
WkDetailsTable::HeaderKind WkDetailsTable::headerKind(int section) const {
    const auto& wk = logic_.workout();
    const int days = wk ? static_cast<int>(wk->days.size()) : 0;
    if (logic_.mode().showOnlyDayNum <= 0 && section == days) return HeaderKind::AddDay;
    if (section == 0 && days == 1) return HeaderKind::None;
    if (!logic_.editing()) return HeaderKind::ViewDay;
    return logic_.canEditDayName() ? HeaderKind::EditableDay : HeaderKind::BuiltInDay;
}

double WkDetailsTable::headerHeight(int section) const {
    const HeaderKind kind = headerKind(section);
    if (kind == HeaderKind::None) return 0;
    if (!editingOwn()) return 60;
    return kind == HeaderKind::AddDay ? 40 : 78;
}

std::optional<double> WkDetailsTable::fixedRowHeight(const ui::IndexPath& path) const {
    auto move = moveAt(path);
    if (!move) return 50;
    if (!move->ex) return 66;
    return std::nullopt;
}

// The width is cut to a whole number first: 375.5 gives 352 when viewing and 297 when editing.
double WkDetailsTable::measuringWidth(double tableWidth) const {
    return static_cast<double>(static_cast<int>(tableWidth)) - (logic_.editing() ? 78 : 23);
}

bool WkDetailsTable::canDelete(const ui::IndexPath& path) const {
    return editingOwn() && moveAt(path) != nullptr;
}

bool WkDetailsTable::canMove(const ui::IndexPath& path) const {
    const auto& wk = logic_.workout();
    return wk && wk->idn <= 0 && moveAt(path) != nullptr;
}

// Returning the start position refuses the drop. With 4 moves in a day, row 4 is accepted from
// another day, where it appends, but refused within the same day, whose last place is row 3
// because the dragged row is one of the four.
ui::IndexPath WkDetailsTable::targetForMove(const ui::IndexPath& from,
                                            const ui::IndexPath& proposed) const {
    if (!dayOfSection(proposed.section)) return from;
    const int count = movesCount(proposed.section);
    if (proposed.row > count) return from;
    if (proposed.row == count && proposed.section == from.section) return from;
    return proposed;
}

bool WkDetailsTable::commitDelete(const ui::IndexPath& path) {
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    bool removed = false;
    if (wk && kv && moveAt(path)) {
        removed = kv->routines().wkDeleteDayIndMoveInd(
            *wk, true, logic_.getDayIndForSection(path.section), moveIndOf(path));
    }
    // Runs even when nothing was removed, as long as there is a routine.
    if (wk) wk->applySupsetHeaders();
    return removed;
}

// Only the start has to hold a move; the target may be the place after a day's last move, where
// moveAt gives null.
bool WkDetailsTable::moveRow(const ui::IndexPath& from, const ui::IndexPath& to) {
    if (from == to) return false;
    const auto& wk = logic_.workout();
    KVModel* kv = ctx_.data.kv();
    if (!wk || !kv || !moveAt(from)) return false;
    const bool moved = kv->routines().wkFromDayInd(
        *wk, true, logic_.getDayIndForSection(from.section), moveIndOf(from), 1,
        logic_.getDayIndForSection(to.section), moveIndOf(to));
    wk->applySupsetHeaders();
    return moved;
}
