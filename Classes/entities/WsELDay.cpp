/*
 * Converts a logged day to and from its short-key JSON dictionary and answers questions about its
 * moves. fromString() parses the text, then withProps() and propsFromDic() fill a new day and its
 * moves; toString() goes the other way through propsToDic(). Superset queries pass the move list
 * on to SupsetNav, with an empty list standing in when the day has none.
 */
#include "Classes/entities/WsELDay.h"

#include <cmath>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/SupsetNav.h"
#include "Classes/entities/WsDic.h"

namespace {
// A named constant of the list's own type lets the conditional expressions below yield a reference
// instead of copying the moves.
const WsELDay::MoveList kNoWsMoves;
}

std::shared_ptr<WsELDay> WsELDay::withProps(const nlohmann::json& dic) {
    auto f = std::make_shared<WsELDay>();
    f->propsFromDic(dic);
    return f;
}

std::shared_ptr<WsELDay> WsELDay::fromString(const std::string& text) {
    auto dic = WsDic::parseObject(text);
    return dic ? withProps(*dic) : nullptr;
}

nlohmann::json WsELDay::propsToDic() const {
    using D = WsDic;
    // A day without a move list still writes an empty array, so it reads back with an empty list,
    // not an absent one.
    nlohmann::json moveDics = nlohmann::json::array();
    if (moves) {
        for (const auto& m : *moves) moveDics.push_back(m->propsToDic());
    }
    return {{"i", uid},
            {"d", D::rounded(date, 0)},
            {"t1", title},
            {"t2", subtitle},
            {"ts", D::rounded(tmStart, 0)},
            {"te", D::rounded(tmEnd, 0)},
            {"tt", ttltm},
            {"tc", ttlcal},
            {"mw", metWgt},
            {"hw", hkWkType},
            {"hl", hkLocType},
            {"m", std::move(moveDics)},
            {"mi", curMoveInd},
            {"si", curSetInd}};
}

void WsELDay::propsFromDic(const nlohmann::json& dic) {
    using D = WsDic;
    uid = D::intOf(dic, "i");
    date = D::doubleOf(dic, "d");
    title = D::textOf(dic, "t1").value_or("");
    subtitle = D::textOf(dic, "t2").value_or("");
    tmStart = D::doubleOf(dic, "ts");
    tmEnd = D::doubleOf(dic, "te");
    ttltm = D::intOf(dic, "tt");
    ttlcal = D::doubleOf(dic, "tc");
    metWgt = D::doubleOf(dic, "mw");
    hkWkType = D::intOf(dic, "hw");
    hkLocType = D::intOf(dic, "hl");
    // Clears moves from an earlier fill, which would otherwise stay when the dictionary has no "m"
    // array.
    moves.reset();
    if (const auto* m = D::find(dic, "m"); m && m->is_array()) {
        moves.emplace();
        for (const auto& el : *m) moves->push_back(WsWMove::withProps(el));
    }
    // The moves and this index must be read before the set index, which is checked against both.
    curMoveInd = D::intOf(dic, "mi");
    curSetInd = 0;
    // The selected set is kept only when it names a set of the selected move.
    if (D::find(dic, "si") && moves && curMoveInd >= 0 &&
        static_cast<size_t>(curMoveInd) < moves->size()) {
        const auto& sel = (*moves)[curMoveInd];
        const int32_t si = D::intOf(dic, "si");
        if (sel->sets && si >= 0 && static_cast<size_t>(si) < sel->sets->size()) curSetInd = si;
    }
}

std::string WsELDay::toString() const {
    return WsDic::dump(propsToDic());
}

SupsetMoveStats WsELDay::querySupsetMove(const WsWMove* move) const {
    return SupsetNav::query(moves ? *moves : kNoWsMoves, move);
}

double WsELDay::comboNumForMove(const WsWMove* move) const {
    return SupsetNav::comboNum(moves ? *moves : kNoWsMoves, move);
}

// Counts a run of neighbouring moves with the same non-zero supset as one. Moves without an
// exercise are skipped and do not break a run: supset values 0, 1, 1, 0 count as 3.
int32_t WsELDay::comboMovesCount() const {
    if (!moves) return 0;
    int32_t count = 0;
    int32_t prev = 0;
    bool first = true;
    for (const auto& m : *moves) {
        if (!m->ex) continue;
        if (first || m->supset == 0 || m->supset != prev) count++;
        prev = m->supset;
        first = false;
    }
    return count;
}

MoveSetPos WsELDay::nextForMoveInd(int32_t moveInd, int32_t setInd) const {
    return SupsetNav::next(moves ? *moves : kNoWsMoves, moveInd, setInd);
}

// Scales metWgt by the share of an hour: 700 over 900 seconds gives 175. The result is 0 unless
// some move has num of at least 1 and an exercise of a type other than 4.
double WsELDay::autoWgtCalForTime(int32_t seconds) const {
    if (seconds < 1 || !(metWgt > 0) || !moves) return 0;
    for (const auto& m : *moves) {
        if (m->num >= 1 && m->ex && m->ex->getExType() != 4) {
            return std::round(metWgt * seconds / 3600.0);
        }
    }
    return 0;
}
