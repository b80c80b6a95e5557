/*
 * Presents the moves of a session as editable rows and writes each edit straight into the shared
 * session, so nothing here needs copying back. Methods that change the list finish with
 * afterChange(), which has the session apply its superset headers again. Picked exercises go
 * through selectedRow_: startAdding() or startReplacing() sets it, then addExIdn() or addExIdns()
 * reads it. A new move gets its default values and is then fitted into the session's hours, which
 * can make the session longer.
 */
#include "Classes/history/WkLogDayMoves.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"

WkLogDayMoves::WkLogDayMoves(const KVScreenContext& context, std::shared_ptr<ELDay> day,
                             std::function<double()> bodyWeightKg, std::function<double()> heightCm)
    : ctx_(context),
      day_(std::move(day)),
      bodyWeightKg_(std::move(bodyWeightKg)),
      heightCm_(std::move(heightCm)) {
    // From here on the list exists, which moves() relies on when it dereferences the optional.
    if (!day_->moves) day_->moves.emplace();
}

std::vector<std::shared_ptr<WMove>>& WkLogDayMoves::moves() const {
    return *day_->moves;
}

int WkLogDayMoves::rowCount() const {
    return static_cast<int>(moves().size()) + 1;
}

// A row out of range has no move either and therefore also reads as Add.
WkLogDayMoves::Kind WkLogDayMoves::kindAt(int row) const {
    const auto m = moveAt(row);
    if (!m) return Kind::Add;
    return m->ex ? Kind::Move : Kind::SupsetHeader;
}

std::shared_ptr<WMove> WkLogDayMoves::moveAt(int row) const {
    if (row < 0 || row >= static_cast<int>(moves().size())) return nullptr;
    return moves()[static_cast<size_t>(row)];
}

// Headers carry a negative count and single moves 0, so both give 0. The first place is tested
// before the last, so a superset of one gives 5; three members give 5, 4 and 6.
int WkLogDayMoves::supsetModeAt(int row) const {
    const auto m = moveAt(row);
    if (!m || m->supset < 1) return 0;
    const auto stats = day_->querySupsetMove(m.get());
    if (stats.moveNum <= 1) return 5;
    return stats.moveNum >= stats.movesCount ? 6 : 4;
}

std::string WkLogDayMoves::noteAt(int row) const {
    const auto m = moveAt(row);
    if (!m) return {};
    std::string note = m->descr;
    if (m->supset >= 1) {
        // Testing for the first member keeps later members from showing a note of their own.
        if (supsetModeAt(row) != 5) return {};
        // The superset's note is its header row's, just before its first move.
        if (const auto header = moveAt(row - 1); header && !header->ex) note = header->descr;
    }
    return note.empty() ? "..." : note;
}

// A header holds its size as a negative number: a supset of -3 is shown as "3".
std::string WkLogDayMoves::supsetCountText(int row) const {
    const auto m = moveAt(row);
    return m && !m->ex ? std::to_string(-m->supset) : std::string();
}

// ---------------------------------------------------------------- editing rows

bool WkLogDayMoves::canEdit(int row) const {
    return moveAt(row) != nullptr;
}

bool WkLogDayMoves::deleteRow(int row) {
    if (!canEdit(row)) return false;
    moves().erase(moves().begin() + row);
    afterChange();
    return true;
}

// Returning the start row makes moveRow() see no movement. With three moves, a drop on row 3, the
// add row, goes back.
int WkLogDayMoves::targetRow(int from, int to) const {
    return to >= static_cast<int>(moves().size()) ? from : to;
}

bool WkLogDayMoves::moveRow(int from, int to) {
    to = targetRow(from, to);
    if (!canEdit(from) || from == to) return false;
    auto m = moves()[static_cast<size_t>(from)];
    // The target counts in the list after the removal: moving row 0 to row 2 in A, B, C leaves B,
    // C, then inserts at the end to give B, C, A.
    moves().erase(moves().begin() + from);
    moves().insert(moves().begin() + to, std::move(m));
    afterChange();
    return true;
}

void WkLogDayMoves::afterChange() {
    day_->applySupsetHeaders();
}

// ---------------------------------------------------------------- supersets

void WkLogDayMoves::addSupset() {
    // A move without an exercise is what marks a header row; it starts at the smallest size.
    auto header = day_->addNewMoveWithExercise(nullptr);
    if (header) header->supset = -kMinSupset;
    afterChange();
}

bool WkLogDayMoves::changeSupsetCount(int row, int segment) {
    const auto m = moveAt(row);
    if (!m || m->ex || segment == 1) return false;
    const int count = -m->supset;
    // At a limit the clamp returns the old count, so a header of 2 asked for one less reports no
    // change.
    const int next = std::clamp(count + (segment == 0 ? -1 : 1), kMinSupset, kMaxSupset);
    if (next == count) return false;
    m->supset = -next;
    afterChange();
    return true;
}

void WkLogDayMoves::moveSupset(int row, int segment) {
    const auto m = moveAt(row);
    if (!m || m->ex) return;
    day_->moveSSAtIndex(row, segment == 0 ? -1 : 1);
    afterChange();
}

// ---------------------------------------------------------------- exercises

bool WkLogDayMoves::startReplacing(int row) {
    // Set before the checks, so the selection moves to this row even when false is returned.
    selectedRow_ = row;
    const auto m = moveAt(row);
    if (!m || !m->ex) return false;
    const auto& current = ctx_.open.exlib.state().exercise;
    if (!current || current->idn != m->ex->getIdn()) ctx_.open.exlib.exLoadIdn(m->ex->getIdn(), 6);
    return true;
}

bool WkLogDayMoves::isExIdnDuplicate(int exIdn) const {
    return std::any_of(moves().begin(), moves().end(),
                       [&](const auto& m) { return m->ex && m->ex->getIdn() == exIdn; });
}

// The move must already be in the list at this index. Body weight and height are asked for at this
// moment, so edits made to them since construction count.
void WkLogDayMoves::fillDefaults(std::int64_t index) {
    ctx_.open.exlog.cdayLoadDefValsToMoveInd(*day_, index, nullptr, bodyWeightKg_(), heightCm_());
    keepWithinSession(*moves()[static_cast<size_t>(index)]);
}

void WkLogDayMoves::keepWithinSession(WMove& m) const {
    // The defaults time a move as the log does, at the clock's time of day or its last log's:
    // on a stored session that lies outside its hours, or over a move already there. It goes to
    // the session's end, as a move logged last, and after the last timed move when that one ends
    // there: the session then lasts until the added move ends.
    ELDay& day = *day_;
    // An untimed move, or a session without a start, gives nothing to fit and is left alone.
    const double start = day.tmStart, end = start + day.ttltm;
    if (m.tmStart == 0 || start == 0) return;
    double length = std::max(0.0, m.tmEnd - m.tmStart);
    // Touching ends do not overlap: a move that stops exactly where another begins is fine.
    // Headers, untimed moves and the move itself are passed over.
    const auto overlaps = [&](double from, double to) {
        return std::any_of(moves().begin(), moves().end(), [&](const auto& other) {
            return other.get() != &m && other->ex && other->tmStart != 0 && other->tmStart < to &&
                   std::max(other->tmStart, other->tmEnd) > from;
        });
    };
    if (length == 0) {
        // Timed without a length (no history, or a last log without a time): a move of no
        // length in a session of hours is no move at all; it takes an even share of the session.
        const auto count = std::count_if(moves().begin(), moves().end(),
                                         [](const auto& each) { return each->ex != nullptr; });
        // The added move is already in the list and counts too: 3600 s shared by 7 moves is 514 s,
        // cut to 480 s. A share under a minute is cut to whole seconds instead.
        const double share = day.ttltm / static_cast<double>(std::max<std::ptrdiff_t>(1, count));
        length = share >= 60 ? std::floor(share / 60) * 60 : std::floor(share);
        m.ttltm = length;
    } else if (m.tmStart >= start && m.tmEnd <= end && !overlaps(m.tmStart, m.tmEnd)) {
        return;
    }
    // In a session of 3600 s a move of 600 s starts at second 3000; one longer than the session
    // starts with it.
    double from = std::max(start, end - length);
    // One overlap sends the move behind the latest end of all timed moves, not just the one it
    // hits. If that end is second 3300, the 600 s move runs to 3900 and the session grows with it.
    if (overlaps(from, from + length))
        for (const auto& other : moves())
            if (other.get() != &m && other->ex && other->tmStart != 0)
                from = std::max(from, std::max(other->tmStart, other->tmEnd));
    m.tmStart = from;
    m.tmEnd = from + length;
    if (m.tmEnd > end) {
        // The session's length stops at 86400 s, one day, and its end is derived from the capped
        // length so the two agree.
        day.ttltm = static_cast<std::int32_t>(std::min(86400.0, m.tmEnd - start));
        day.tmEnd = start + day.ttltm;
    }
}

void WkLogDayMoves::addExIdn(int exIdn) {
    KVModel* kv = ctx_.data.kv();
    auto ex = kv ? kv->exercises().exByIdn(exIdn, false) : nullptr;
    if (ex) {
        if (selectedRow_ == -1) {
            day_->addNewMoveWithExercise(ex);
            fillDefaults(static_cast<std::int64_t>(moves().size()) - 1);
        } else if (moveAt(selectedRow_)) {
            // The replacement is a fresh move, so the sets and note of the old one are not carried
            // over. It has to be in place before fillDefaults() looks it up by index.
            moves()[static_cast<size_t>(selectedRow_)] =
                std::make_shared<WMove>(day_->date, selectedRow_ + 1, ex);
            fillDefaults(selectedRow_);
        }
    }
    afterChange();
    loadMusclesIfNeeded();
}

void WkLogDayMoves::addExIdns(const std::vector<int>& exIdns) {
    if (selectedRow_ != -1) return;
    KVModel* kv = ctx_.data.kv();
    for (int idn : exIdns) {
        auto ex = kv ? kv->exercises().exByIdn(idn, false) : nullptr;
        if (!ex) continue;
        day_->addNewMoveWithExercise(ex);
        // Filled before the next exercise is added, so each new move finds the earlier ones
        // already timed and cannot be placed over them.
        fillDefaults(static_cast<std::int64_t>(moves().size()) - 1);
    }
    afterChange();
    loadMusclesIfNeeded();
}

bool WkLogDayMoves::prepareSetsOfRow(int row) {
    const auto m = moveAt(row);
    if (!m || !m->ex) return false;
    ctx_.open.exlib.exLoadIdn(m->ex->getIdn(), m->supset >= 1 ? 0 : 6);
    // The sets of a superset are aligned as a group before the log opens, whichever member was
    // tapped.
    if (m->supset >= 1) day_->alignSupsetSet(m->supset, true, true, true);
    // The log screen takes the added moves for logged ones.
    for (const auto& each : moves())
        if (each->ex && each->num == 0) each->num = -1;
    return true;
}

void WkLogDayMoves::loadMusclesIfNeeded() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    std::vector<std::shared_ptr<Exercise>> missing;
    for (const auto& m : moves()) {
        auto ex = std::dynamic_pointer_cast<Exercise>(m->ex);
        // Header rows fail the cast and drop out. An exercise used by several moves is listed
        // once.
        if (ex && ex->muscles.empty() &&
            std::find(missing.begin(), missing.end(), ex) == missing.end())
            missing.push_back(ex);
    }
    if (!missing.empty()) kv->exercises().exsLoadMss(missing);
}
