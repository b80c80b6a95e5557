/*
 * Joins a logged day with the routine day it follows, giving one list in which logged moves point
 * to their plan through mvPlan. mix starts from the loaded log and appends the routine moves not
 * yet logged; restore rebuilds the list in the order of a saved string, taking logged moves from
 * the store. Both build a new ELDay, carry the header values over and return it with the place to
 * open at. Supersets are matched by number alone in mix, so it relies on keepSupsetsApart having
 * renumbered the routine day first.
 */
#include "Classes/exlog/ExLogRoutineMerge.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"

// Moves without an exercise match nothing, not even each other.
bool ExLogRoutineMerge::sameEx(const WMove& a, const WMove& b) {
    return a.ex && b.ex && a.ex->getIdn() == b.ex->getIdn();
}

// Changes the routine day in place, so that a routine superset shares a number with a logged one
// only when their exercises agree in order. Needs the loaded day to have its move list.
void ExLogRoutineMerge::keepSupsetsApart(CDay& routineDay, const ELDay& loaded) {
    int32_t highest = 0;
    for (const auto& m : *loaded.moves) highest = std::max(highest, m->supset);
    if (!routineDay.moves) return;
    auto& routine = *routineDay.moves;
    const auto& logged = *loaded.moves;
    size_t i = 0;
    while (i < routine.size()) {
        const int32_t s = routine[i]->supset;
        size_t end = i + 1;
        if (s > 0)
            while (end < routine.size() && routine[end]->supset == s) ++end;
        if (s <= 0) {
            i = end;
            continue;
        }
        size_t first = logged.size();
        for (size_t j = 0; j < logged.size(); ++j)
            if (logged[j]->supset == s) {
                first = j;
                break;
            }
        bool same = first < logged.size();
        // The comparison stops at the end of the shorter run, so a superset logged only in part
        // still counts as the same one.
        for (size_t r = i, l = first;
             same && r < end && l < logged.size() && logged[l]->supset == s; ++r, ++l)
            same = sameEx(*routine[r], *logged[l]);
        // Adding the highest logged number puts the new one above all logged ones: with highest 2,
        // routine superset 1 becomes 3. Kept numbers are at most the highest, so shifted and kept
        // supersets cannot meet either.
        if (!same)
            for (size_t r = i; r < end; ++r) routine[r]->supset = s + highest;
        i = end;
    }
}

ExLogRoutineMerge::Result ExLogRoutineMerge::mix(const ELDay& loaded, int64_t routineInd) const {
    Result result;
    auto day = std::make_shared<ELDay>();
    day->uid = loaded.uid;
    day->title = loaded.title;
    day->subtitle = loaded.subtitle;
    day->color = loaded.color;
    day->sduid = sdUid_ != 0 ? sdUid_ : loaded.sduid;
    day->devuid = loaded.devuid != 0 ? loaded.devuid : deviceUid_;
    day->tmStart = loaded.tmStart;
    day->tmEnd = loaded.tmEnd;
    day->ttltm = loaded.ttltm;
    day->descr = loaded.descr;
    day->metCode = loaded.metCode;
    day->metItem = loaded.metItem;
    day->date = date_;
    day->hrVals = loaded.hrVals;
    // The recorded track stays with the day: the next header write would erase it otherwise.
    day->gpsData = loaded.gpsData ? loaded.gpsData : std::make_shared<GpsCombo>();
    day->moves.emplace();
    day->moves->reserve(10);
    if (loaded.moves)
        for (const auto& m : *loaded.moves) day->moves->push_back(m->copy());
    result.day = day;

    if (routine_) {
        ExLogDefaults::setNamesFromWkDay(*day, *routine_);
        // The log's own uid wins; the routine's fills in only for a day that has none.
        if (day->uid == 0) day->uid = routine_->uid;
        // The fallback place, which stands when the requested routine move turns up neither among
        // the logged moves nor among those appended.
        result.moveInd = routineInd;
        result.setInd = 0;
        const auto& routine = routine_->moves ? *routine_->moves : CDay::MoveList{};
        std::shared_ptr<WMove> requested;
        if (routineInd >= 0 && routineInd < static_cast<int64_t>(routine.size()))
            requested = routine[static_cast<size_t>(routineInd)];
        // Routine moves still without a logged partner. Each match is removed, so an exercise
        // planned twice pairs with two logged moves in turn: routine A, B, A with A logged leaves
        // B and the second A.
        CDay::MoveList left = routine;
        for (size_t i = 0; i < day->moves->size(); ++i) {
            auto& logged = (*day->moves)[i];
            auto it = std::find_if(left.begin(), left.end(), [&](const auto& r) {
                return logged->ex && r->ex && r->ex->getIdn() == logged->ex->getIdn();
            });
            if (it == left.end()) continue;
            logged->mvPlan = *it;
            if (*it == requested) result.makeCurrent(static_cast<int64_t>(i));
            left.erase(it);
        }
        // The unlogged rest of a superset already in the day is left out. Appended at the end, it
        // would carry the same number but stand apart from its other members.
        std::erase_if(left, [&](const auto& r) {
            return r->supset > 0 &&
                   std::any_of(day->moves->begin(), day->moves->end(),
                               [&](const auto& m) { return m->supset == r->supset; });
        });
        for (const auto& r : left) {
            auto planned = std::make_shared<WMove>(date_, 0, r->ex);
            planned->supset = r->supset;
            planned->mvPlan = r;
            day->moves->push_back(planned);
            if (r == requested) result.makeCurrent(static_cast<int64_t>(day->moves->size()) - 1);
        }
    }
    const auto count = static_cast<int64_t>(day->moves->size());
    // A place beyond the list becomes the one just after the last move: index 7 in a day of 5
    // moves becomes 5, with no move current.
    if (result.moveInd >= count) {
        result.moveInd = count;
        result.setInd = 0;
        result.current = false;
    }
    return result;
}

// The saved string holds items split by commas, each with parts split by ^: exercise id, move
// number, routine index and, optionally, the table state. The item 12^3^0 asks for logged move 3
// of exercise 12 and ties it to the first routine move.
ExLogRoutineMerge::Result ExLogRoutineMerge::restore(KVModel* kv, const std::string& savedExs,
                                                     int64_t routineInd) const {
    Result result;
    auto day = std::make_shared<ELDay>();
    day->date = date_;
    // Without a model or a stored day the result is still a usable day, built from the saved items
    // and the defaults below.
    std::shared_ptr<ELDay> read = kv ? kv->log().exlogELDay(date_, nullptr) : nullptr;
    if (read) {
        day->uid = read->uid;
        day->title = read->title;
        day->subtitle = read->subtitle;
        day->color = read->color;
        day->sduid = read->sduid;
        day->devuid = read->devuid;
        day->tmStart = read->tmStart;
        day->tmEnd = read->tmEnd;
        day->ttltm = read->ttltm;
        // The session's note, MET, heart rate and track stay: the next header write would erase
        // them otherwise.
        day->descr = read->descr;
        day->metCode = read->metCode;
        day->metItem = read->metItem;
        day->hrVals = read->hrVals;
        day->gpsData = read->gpsData;
    }
    if (day->devuid == 0) day->devuid = deviceUid_;
    if (sdUid_ != 0) day->sduid = sdUid_;
    if (!day->gpsData) day->gpsData = std::make_shared<GpsCombo>();
    day->moves.emplace();
    day->moves->reserve(10);
    result.day = day;
    if (routine_) {
        ExLogDefaults::setNamesFromWkDay(*day, *routine_);
        if (day->uid == 0) day->uid = routine_->uid;
    }

    const auto& routine = (routine_ && routine_->moves) ? *routine_->moves : CDay::MoveList{};
    const auto items = KVUtils::split(savedExs, ',');
    // The logged moves the items name; a move logged after the resume point was last written
    // (the program killed in between) is named by none, and the item of its exercise adopts it.
    std::vector<int32_t> taken;
    // This needs a full pass before the lookups: an item without a number could otherwise adopt a
    // move that a later item names.
    for (auto item : items) {
        auto parts = KVUtils::split(item, '^');
        if (parts.size() >= 3) taken.push_back(std::atoi(std::string(parts[1]).c_str()));
    }
    auto loggedMove = [&](int32_t idn, int32_t num) -> std::shared_ptr<WMove> {
        if (!read || !read->moves) return nullptr;
        for (const auto& m : *read->moves) {
            if (!m->ex || m->ex->getIdn() != idn || m->num <= 0) continue;
            const bool named = std::find(taken.begin(), taken.end(), m->num) != taken.end();
            if (num > 0 ? m->num == num : !named) {
                // An adopted move counts as named from here on, so a second unnumbered item of the
                // same exercise gets the next free one and not the same move twice.
                if (num <= 0) taken.push_back(m->num);
                return m->copy();
            }
        }
        return nullptr;
    };
    for (auto item : items) {
        auto parts = KVUtils::split(item, '^');
        // Items with fewer than three parts are skipped whole and add neither a move nor a state.
        if (parts.size() < 3) continue;
        const int32_t idn = std::atoi(std::string(parts[0]).c_str());
        const int32_t num = std::atoi(std::string(parts[1]).c_str());
        const int32_t rInd = std::atoi(std::string(parts[2]).c_str());
        std::shared_ptr<WMove> move = loggedMove(idn, num);
        if (move) day->moves->push_back(move);
        const bool planned = rInd >= 0 && rInd < static_cast<int64_t>(routine.size());
        // A move not performed yet comes back as it was shown: one the routine plans, or one
        // inserted into the log.
        if (!move && kv &&
            (planned ? routine[static_cast<size_t>(rInd)]->ex != nullptr : num <= 0)) {
            // An item whose exercise is no longer found adds nothing. The same holds for a
            // numbered item outside the routine whose logged move is gone, such as 12^3^-1.
            if (auto ex = kv->exercises().exByIdn(idn, false)) {
                move = std::make_shared<WMove>(date_, 0, ex);
                if (planned) move->supset = routine[static_cast<size_t>(rInd)]->supset;
                day->moves->push_back(move);
            }
        }
        if (planned) {
            const auto& r = routine[static_cast<size_t>(rInd)];
            if (move && r->ex) {
                move->mvPlan = r;
                // The move was appended just above, so its index is the last one; the routine
                // index would be wrong once inserted or dropped moves shift the list.
                if (rInd == routineInd)
                    result.makeCurrent(static_cast<int64_t>(day->moves->size()) - 1);
            }
        }
        // One state goes in for each move appended, a default one if the item has no fourth part,
        // so states and moves keep the same indexes.
        if (move) {
            ELMoveState st;
            if (parts.size() > 3) st.fromStr(parts[3], '_');
            result.states.push_back(std::move(st));
        }
    }
    return result;
}
