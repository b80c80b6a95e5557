/*
 * Translates between table index paths and the day's moves and sets, working from the state in
 * at_. A single exercise is one section with a row per set; a superset has a section per set
 * number and a row per move, counted from firstMoveInd. tableRowDataForIndexPath and
 * indexPathForMoveInd are each other's reverse, and the section and row counts follow the same
 * layout, so a change to one has to be made in all of them.
 */
#include "Classes/exlog/ExLogSetRows.h"

#include <algorithm>

#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogSetRow.h"
#include "Platform/foundation/Bundle.h"

int64_t ExLogSetRows::moveCount() const {
    return at_.day && at_.day->moves ? static_cast<int64_t>(at_.day->moves->size()) : 0;
}

// The index must already lie within moveCount(), which is 0 when there is no day or no list of
// moves.
const std::shared_ptr<WMove>& ExLogSetRows::moveAt(int64_t i) const {
    return (*at_.day->moves)[static_cast<size_t>(i)];
}

std::vector<std::shared_ptr<WMove>> ExLogSetRows::shownMoves() const {
    std::vector<std::shared_ptr<WMove>> moves;
    if (at_.supset) {
        for (int32_t k = 0; k < at_.supsetStats.movesCount; ++k) {
            const int64_t i = at_.supsetStats.firstMoveInd + k;
            if (i >= 0 && i < moveCount()) moves.push_back(moveAt(i));
        }
    } else if (at_.move) {
        moves.push_back(at_.move);
    }
    return moves;
}

int64_t ExLogSetRows::numberOfSections() const {
    if (at_.supset && at_.move && at_.move->num != 0)
        return std::max<int64_t>(1, static_cast<int64_t>(at_.move->setCount()));
    return 1;
}

int64_t ExLogSetRows::numberOfRows(int64_t /*section*/) const {
    if (!at_.move) return 0;
    if (at_.inWorkout && at_.move->num == 0) return 0;
    // The same for each section, even if one move has fewer sets than another; its row then gets a
    // move without a set.
    if (at_.supset) return at_.supsetStats.movesCount;
    if (!at_.sets) return 0;
    return static_cast<int64_t>(at_.move->setCount());
}

TableRowData ExLogSetRows::tableRowDataForIndexPath(ui::IndexPath path) const {
    TableRowData d;
    if (at_.supset) {
        // With firstMoveInd 3, section 1 and row 2 mean move 5 and set 1.
        d.moveInd = path.row + at_.supsetStats.firstMoveInd;
        if (d.moveInd >= 0 && d.moveInd < moveCount()) d.move = moveAt(d.moveInd);
        d.setInd = path.section;
    } else {
        if (path.section != 0) return d;
        d.moveInd = at_.moveInd;
        d.setInd = path.row;
        d.move = at_.move;
    }
    if (!d.move) return d;
    if (d.move->actLogVals == 0) d.move->collectActLogVals();
    // An index beyond the move's sets leaves elset empty while move stays filled, so callers need
    // to check both.
    if (d.move->sets && d.setInd >= 0 && d.setInd < static_cast<int64_t>(d.move->sets->size()))
        d.elset = (*d.move->sets)[static_cast<size_t>(d.setInd)];
    return d;
}

ui::IndexPath ExLogSetRows::indexPathForMoveInd(int64_t moveInd, int64_t setInd) const {
    if (at_.supset)
        return {static_cast<int>(setInd), static_cast<int>(moveInd - at_.supsetStats.firstMoveInd)};
    return {0, static_cast<int>(setInd)};
}

std::optional<ui::IndexPath> ExLogSetRows::indexPathForDraft(const ExLogSetRow& draft) const {
    const auto shown = shownMoves();
    if (!draft.move() || !draft.move()->sets ||
        std::find(shown.begin(), shown.end(), draft.move()) == shown.end())
        return std::nullopt;
    const auto& sets = *draft.move()->sets;
    // Looked up by identity, so the path follows a set that has changed places; a draft whose set
    // has left the move has no row.
    const auto set = std::find(sets.begin(), sets.end(), draft.set());
    if (set == sets.end()) return std::nullopt;
    for (int64_t i = 0; i < moveCount(); ++i)
        if (moveAt(i) == draft.move()) return indexPathForMoveInd(i, set - sets.begin());
    return std::nullopt;
}

bool ExLogSetRows::isNameRow(const TableRowData& d) const {
    if (!at_.supset || !d.move) return false;
    if (d.move->supset < 1 || d.moveInd < 1 || d.moveInd >= moveCount()) return true;
    const auto& before = moveAt(d.moveInd - 1);
    // The name is left out only when the move before is the same exercise; if either has no
    // exercise, the row shows a name.
    return !(before->ex && d.move->ex && before->ex->getIdn() == d.move->ex->getIdn());
}

std::optional<std::string> ExLogSetRows::sectionTitle(int64_t section) const {
    if (!at_.supset || !at_.move || at_.move->num == 0) return std::nullopt;
    const std::string text = formatText(fnd::Bundle::main().localizedString("exSSetLogHdr"),
                                        {std::to_string(section + 1)});
    return text.empty() ? text : " " + text;
}

bool ExLogSetRows::restAllowedOnRow(ui::IndexPath path) const {
    if (!at_.supset || !at_.move || at_.move->supsetOpt == 1) return true;
    // Otherwise rest belongs to the last move of the round: with three moves, only row 2 takes it.
    return path.row >= at_.supsetStats.movesCount - 1;
}

std::vector<std::shared_ptr<WMove>> ExLogSetRows::earlierResults(
    const WMove& move, const std::vector<std::shared_ptr<WMove>>& history) const {
    if (!move.ex) return {};
    const int32_t id = move.ex->getIdn();
    const int32_t sup = move.supset;
    auto sameKind = [sup](int32_t other) {
        return sup == 0 ? other == 0 : sup > 0 && other == sup;
    };
    // k is how many times the same exercise came earlier in this day, in the same superset or
    // likewise outside one.
    int64_t k = 0;
    if (at_.day && at_.day->moves)
        for (const auto& m : *at_.day->moves) {
            if (m.get() == &move) break;
            if (m->ex && m->ex->getIdn() == id && sameKind(m->supset)) ++k;
        }
    std::vector<std::shared_ptr<WMove>> list;
    for (size_t j = 0; j < history.size(); ++j) {
        const auto& e = history[j];
        if (!(sup == 0 ? e->supset == 0 : e->supset >= 1)) continue;
        // c is the entry's position among the logs of its date. For the second time an exercise is
        // done in a day, k is 1, so a date with two logs gives its second and a date with one
        // gives none.
        int64_t c = 0;
        for (size_t b = 0; b < j; ++b)
            if (history[b]->date == e->date) ++c;
        if (c == k) list.push_back(e);
    }
    // If no log matches, the whole history is returned instead of nothing.
    return list.empty() ? history : list;
}
