/*
 * Keeps the log's place in the day and derives its neighbours, name bar numbers and table rows
 * from it. The index, the set and the current move change together in makeCurrent, which the other
 * ways of moving build on. The superset flags are a cached reading of the current move: goTo
 * refreshes them, while after makeCurrent, placeAt or openAt the caller has to run readSupset
 * before prevInd, nextInd or rows are used.
 */
#include "Classes/exlog/ExLogPosition.h"

#include <algorithm>

#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

ELDay* ExLogPosition::elDay() const {
    return dynamic_cast<ELDay*>(day_.get());
}

std::shared_ptr<ELDay> ExLogPosition::elDayShared() const {
    return std::dynamic_pointer_cast<ELDay>(day_);
}

int64_t ExLogPosition::moveCount() const {
    return (day_ && day_->moves) ? static_cast<int64_t>(day_->moves->size()) : 0;
}

// Needs a day with moves and an index below moveCount; callers check both first.
const std::shared_ptr<WMove>& ExLogPosition::moveAt(int64_t i) const {
    return (*day_->moves)[static_cast<size_t>(i)];
}

void ExLogPosition::makeCurrent(int64_t i) {
    // The index is kept even when no move stands there, since the value moveCount marks the end
    // page.
    moveInd_ = i;
    setInd_ = 0;
    if (i >= 0 && i < moveCount()) {
        wmove_ = moveAt(i);
    } else {
        wmove_.reset();
    }
}

void ExLogPosition::placeAt(int64_t moveInd, int64_t setInd, bool current) {
    wmove_.reset();
    moveInd_ = moveInd;
    setInd_ = setInd;
    if (current) makeCurrent(moveInd);
}

void ExLogPosition::goTo(int64_t i) {
    if (i >= 0 && i < moveCount()) {
        const auto& m = moveAt(i);
        if (m->supset > 0) i = day_->querySupsetMove(m.get()).firstMoveInd;
    }
    makeCurrent(i);
    readSupset();
}

void ExLogPosition::openAt(int64_t moveNum, bool isRoutineMoveNum) {
    if (!inWorkout_) {
        if (moveNum > 0) {
            for (int64_t i = 0; i < moveCount(); ++i)
                if (moveAt(i)->num == moveNum) {
                    makeCurrent(i);
                    break;
                }
        }
        return;
    }
    // The end page is the place after the last move.
    if (!isRoutineMoveNum && moveNum - 1 >= 0 && moveNum - 1 <= moveCount())
        makeCurrent(moveNum - 1);
    // A place set before this call also counts as settled, which is how a routine move number gets
    // through.
    if (wmove_ || moveInd_ == moveCount()) return;
    // With move numbers 1, 2, 0, 0 the last logged index is 1, so index 2 becomes current. If the
    // last move of the day is logged, that move itself is taken.
    int64_t last = -1;
    for (int64_t i = moveCount() - 1; i >= 0; --i)
        if (moveAt(i)->num > 0) {
            last = i;
            break;
        }
    if (last >= 0)
        makeCurrent(last + 1 < moveCount() ? last + 1 : last);
    else if (moveInd_ < 0 || moveInd_ > moveCount())
        moveInd_ = setInd_ = -1;
}

void ExLogPosition::readSupset() {
    isSupset_ = false;
    // Without a move the old supsetStats_ stay, but isSupset_ is already false, so prevInd and
    // nextInd do not read them.
    if (!wmove_ || !wmove_->ex) return;
    isSupset_ = wmove_->supset > 0;
    supsetStats_ = isSupset_ && day_ ? day_->querySupsetMove(wmove_.get()) : SupsetMoveStats{};
    const int32_t type = wmove_->ex->getExType();
    isSets_ = isSupset_ || type == 2 || type == 5;
}

int64_t ExLogPosition::prevInd() const {
    return isSupset_ ? supsetStats_.firstMoveInd - 1 : moveInd_ - 1;
}

int64_t ExLogPosition::nextInd() const {
    // A superset is stepped over whole: with first index 2 and three members, the previous index
    // is 1 and the next 5.
    return isSupset_ ? supsetStats_.firstMoveInd + supsetStats_.movesCount : moveInd_ + 1;
}

ExLogPosition::NameBarEntries ExLogPosition::nameBarEntries() const {
    NameBarEntries e;
    int64_t entry = 0;
    const WMove* before = nullptr;
    for (int64_t i = 0; i < moveCount(); ++i) {
        const auto& m = moveAt(i);
        if (!m->ex) continue;
        // A superset counts once, at its first member. For superset numbers 0, 4, 4, 0 with index
        // 1 current, the entries start at 0, 1 and 3, giving number 2, prev 1 and next 1.
        if (m->supset == 0 || !before || m->supset != before->supset) {
            ++entry;
            if (i < moveInd_) ++e.prev;
            if (i > moveInd_) ++e.next;
        }
        if (i == moveInd_) e.number = entry;
        before = m.get();
    }
    return e;
}

int32_t ExLogPosition::indInRoutine(const WMove& move) const {
    if (!cdRoutine_ || !cdRoutine_->moves || !move.mvPlan) return -1;
    const auto& r = *cdRoutine_->moves;
    // Compares pointers, not exercises: mvPlan must be the very object held by cdRoutine_, so a
    // copied routine day finds nothing.
    auto it = std::find(r.begin(), r.end(), move.mvPlan);
    return it == r.end() ? -1 : static_cast<int32_t>(it - r.begin());
}

// Grows the list until index i exists; it does not shrink it.
void ExLogPosition::makeStatesUpToInd(int64_t i) {
    while (static_cast<int64_t>(moveStates_.size()) <= i) moveStates_.emplace_back();
}

ExLogSetRows ExLogPosition::rows() const {
    return ExLogSetRows(
        {day_.get(), wmove_, moveInd_, inWorkout_, isSupset_, isSets_, supsetStats_});
}
