/*
 * Edits, copies and queries the move list of one day; questions about supersets are passed on to
 * SupsetNav. Regrouping supersets needs a fixed order of calls: createSupsetHeaders() puts a
 * counting header before each group, the list is then rearranged, for instance by moveSSAtIndex(),
 * applySupsetHeaders() turns the headers back into group numbers, and removeSupsetHeaders() drops
 * them. An absent list is a state of its own, distinct from an empty one, and assignDay()
 * preserves it.
 */
#include "Classes/entities/CDay.h"

#include <algorithm>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/SupsetNav.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsELDay.h"

namespace {

// Stands in for an absent list. Being const like `*moves` in the const methods, it lets the
// conditional yield a reference without copying the list.
const CDay::MoveList kNoMoves;

}  // namespace

// Compares addresses, not uids. A day made by copy() knows its parent but is not in the parent's
// list, so it gets -1 until it is added there.
int32_t CDay::getDayInd() const {
    if (!parent) return -1;
    const auto& days = parent->days;
    for (size_t i = 0; i < days.size(); ++i) {
        if (days[i].get() == this) return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<WMove> CDay::addNewMoveWithExercise(std::shared_ptr<KVEx> ex) {
    if (!moves) {
        moves.emplace();
        moves->reserve(15);
    }
    auto m = std::make_shared<WMove>(0, 0, std::move(ex));
    moves->push_back(m);
    return m;
}

SupsetMoveStats CDay::querySupsetMove(const WMove* move) const {
    return SupsetNav::query(moves ? *moves : kNoMoves, move);
}

double CDay::comboNumForMove(const WMove* move) const {
    return SupsetNav::comboNum(moves ? *moves : kNoMoves, move);
}

MoveSetPos CDay::nextForMoveInd(int32_t moveInd, int32_t setInd) const {
    return SupsetNav::next(moves ? *moves : kNoMoves, moveInd, setInd);
}

// Walks the members once; at the first member of each group it measures the group, then brings
// that member and the following ones into line. A group's members are expected to stand together,
// as a change of number starts a new measurement.
bool CDay::alignSupsetSet(int32_t supsetNum, bool alignSets, bool clearRest, bool alignDescr) {
    if (!moves) return false;
    MoveList& list = *moves;
    bool changed = false;
    bool measured = false;
    int32_t current = 0;
    size_t maxCount = 0;
    int64_t lastInd = -1, firstInd = -1;
    std::string firstDescr;
    int32_t firstOpt = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        WMove& mv = *list[i];
        if (!mv.ex || mv.supset < 1 || (supsetNum != -1 && supsetNum != mv.supset)) continue;
        // Taken before any padding, so the rest clearing below reaches only the sets that were
        // there on entry.
        const size_t count = mv.sets ? mv.sets->size() : 0;
        if (!measured || mv.supset != current) {
            measured = true;
            current = mv.supset;
            maxCount = 0;
            lastInd = firstInd = -1;
            // Only members with a set list are measured: the first of them supplies the
            // description and option for the group, the last marks where rest is kept.
            for (size_t j = i; j < list.size(); ++j) {
                const WMove& o = *list[j];
                if (o.supset != mv.supset || !o.sets) continue;
                maxCount = std::max(maxCount, o.sets->size());
                lastInd = static_cast<int64_t>(j);
                if (firstInd < 0) {
                    firstInd = static_cast<int64_t>(j);
                    firstDescr = o.descr;
                    firstOpt = o.supsetOpt;
                }
            }
        }
        if (alignSets) {
            // At least one set, even when the whole group has none. With members of 3 and 1 sets
            // the target is 3 and the second member gains 2.
            const size_t target = std::max<size_t>(maxCount, 1);
            if (!mv.sets) mv.sets.emplace();
            const bool cardio = mv.ex->getExType() == 4;
            if (cardio) {
                const int32_t own = mv.ex->getLogvals();
                // The exercise may be shared with other moves, so the superset mask 54 is lent to
                // it just for enforceExLogVals() and its own mask is put back at once.
                mv.ex->setLogvals(54);
                mv.enforceExLogVals();
                mv.ex->setLogvals(own);
            }
            mv.collectActLogVals();
            const bool wasEmpty = mv.sets->empty();
            while (mv.sets->size() < target) {
                auto s = std::make_shared<WSet>();
                if (mv.actLogVals & LogVal::Rest)
                    s->rest = Exercise::defaultRestTimeOf(mv.ex.get());
                // A cardio move without sets hands its totals to the first set added and to no
                // other; otherwise they would be counted once per set.
                if (cardio && wasEmpty && mv.sets->empty()) {
                    s->tm = mv.ttltm;
                    s->dst = mv.ttldst;
                    s->reps = mv.ttlrep;
                }
                mv.sets->push_back(std::move(s));
                changed = true;
            }
        }
        if (mv.supsetOpt != firstOpt) {
            mv.supsetOpt = firstOpt;
            changed = true;
        }
        // Rest is kept after the last member with sets and cleared in those before it, unless the
        // group's option is 1. The option has to be aligned first, since this test reads it.
        if (clearRest && static_cast<int64_t>(i) < lastInd && mv.supsetOpt != 1 && count > 0) {
            for (size_t k = 0; k < count && k < mv.sets->size(); ++k) {
                if ((*mv.sets)[k]->rest != 0) {
                    (*mv.sets)[k]->rest = 0;
                    changed = true;
                }
            }
        }
        if (alignDescr && static_cast<int64_t>(i) > firstInd && mv.descr != firstDescr) {
            mv.descr = firstDescr;
            changed = true;
        }
    }
    return changed;
}

// The list must hold no headers yet, or each group would get a second one. Group numbers 1, 1, 0,
// 2 become -2, 1, 1, 0, -1, 2.
void CDay::createSupsetHeaders() {
    if (!moves) return;
    MoveList& list = *moves;
    int32_t current = 0;
    int32_t members = 0;
    std::shared_ptr<WMove> header;
    for (size_t i = 0; i < list.size(); ++i) {
        const WMove& mv = *list[i];
        if (mv.supset < 1) {
            // Forgetting the number here gives a group that is split by a plain move a separate
            // header for each part.
            current = 0;
            continue;
        }
        if (mv.supset != current) {
            header = std::make_shared<WMove>();
            header->supsetOpt = mv.supsetOpt;
            header->descr = mv.descr;
            header->supset = -1;
            current = mv.supset;
            members = 1;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), header);
            // Steps onto the member that the insertion pushed back, so that it is not visited
            // again and counted twice.
            ++i;
        } else {
            header->supset = -++members;
        }
    }
}

// A header claims as many following moves as it counts, whatever their old numbers, and groups are
// renumbered from 1 in header order. After a header of -2, moves A, B, C give A and B group 1 and
// leave C outside.
void CDay::applySupsetHeaders() {
    if (!moves) return;
    int32_t group = 0;
    int32_t remaining = 0;
    int32_t opt = 0;
    std::string descrOfGroup;
    for (const auto& mv : *moves) {
        if (!mv->ex) {
            remaining = -mv->supset;
            opt = mv->supsetOpt;
            descrOfGroup = mv->descr;
            ++group;
        } else if (remaining > 0) {
            mv->supset = group;
            mv->supsetOpt = opt;
            mv->descr = descrOfGroup;
            --remaining;
        } else {
            const bool wasInSuperset = mv->supset != 0;
            mv->supset = 0;
            const int32_t type = mv->ex->getExType();
            // Outside a superset only types 2 and 5 keep a set list. The mask is collected again
            // after both resets because ActLogVals::collect() reads the number and the sets.
            if (type != 2 && type != 5) {
                mv->sets.reset();
                if (wasInSuperset) mv->collectActLogVals();
            }
        }
    }
}

// Has to follow applySupsetHeaders(), as the member counts are held by the headers alone.
void CDay::removeSupsetHeaders() {
    if (!moves) return;
    std::erase_if(*moves, [](const auto& mv) { return !mv->ex; });
}

void CDay::moveSSAtIndex(int64_t h, int64_t step) {
    if (!moves) return;
    MoveList& list = *moves;
    const int64_t n = static_cast<int64_t>(list.size());
    if (h < 0 || h >= n || list[h]->supset >= 0) return;
    MoveList block{list[h]};
    int32_t number = 0;
    for (int64_t j = h + 1; j < n && list[j]->supset >= 1; ++j) {
        if (block.size() == 1) number = list[j]->supset;
        if (list[j]->supset == number) block.push_back(list[j]);
    }
    const int64_t size = static_cast<int64_t>(block.size());
    int64_t target = -1;
    if (step == -1) {
        for (int64_t j = h - 1; j >= 0; --j) {
            if (list[j]->supset < 1) {
                target = j;
                break;
            }
        }
        if (target < 0) return;
    } else if (step == 1) {
        target = n;
        // Starts one past the entry that follows the block, so that the whole next group or plain
        // move is jumped over.
        for (int64_t j = h + size + 1; j < n; ++j) {
            if (list[j]->supset < 1) {
                target = j;
                break;
            }
        }
    } else {
        return;
    }
    if (target == h) return;
    list.insert(list.begin() + target, block.begin(), block.end());
    // The block is inserted before the originals are erased, so a target above them shifts them
    // down: with h = 3 and size 2 they now start at 5.
    if (target < h) h += size;
    list.erase(list.begin() + h, list.begin() + h + size);
}

// Leaves `parent`, `moves` and `metItem` of this day as they are.
void CDay::assignHeader(const CDay& o) {
    uid = o.uid;
    title = o.title;
    descr = o.descr;
    color = o.color;
    tmLast = o.tmLast;
    metCode = o.metCode;
}

void CDay::assignDay(const CDay& o) {
    assignHeader(o);
    if (!o.moves) {
        moves.reset();
        return;
    }
    // Copies are gathered aside first, so the old list stands if copying throws, and assigning a
    // day to itself works.
    MoveList copies;
    copies.reserve(o.moves->size());
    for (const auto& m : *o.moves) copies.push_back(m->copy());
    moves = std::move(copies);
}

std::shared_ptr<CDay> CDay::copy() const {
    auto d = std::make_shared<CDay>(parent);
    d->assignDay(*this);
    return d;
}

bool CDay::hasMissingSets() const {
    return moves && std::any_of(moves->begin(), moves->end(),
                                [](const auto& m) { return m->hasMissingSets(); });
}

// The result has a move list even when the day has none.
std::shared_ptr<WsELDay> CDay::ws() const {
    auto f = wsHdr();
    f->moves.emplace();
    if (moves) {
        for (const auto& m : *moves) f->moves->push_back(m->ws());
    }
    return f;
}

std::shared_ptr<WsELDay> CDay::wsHdr() const {
    auto f = std::make_shared<WsELDay>();
    f->uid = uid;
    f->title = title;
    return f;
}
