#include "Classes/timers/TimerCircuitLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

constexpr int kCircuitLangJapanese = 3;

std::size_t circuitSetCount(const WMove& move) {
    return move.sets ? move.sets->size() : 0;
}

WSet* circuitSetAt(const WMove& move, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= circuitSetCount(move)) return nullptr;
    return (*move.sets)[static_cast<std::size_t>(index)].get();
}

bool circuitHolds(const TimerCircuitLogic::Sets& sets, const WSet* set) {
    return std::any_of(sets.begin(), sets.end(), [set](const auto& s) { return s.get() == set; });
}

}  // namespace

TimerCircuitLogic::TimerCircuitLogic(Moves moves) : moves_(std::move(moves)) {
    processMoves();
}

void TimerCircuitLogic::processMoves() {
    fWarmUp_ = fCoolDown_ = false;
    indCircFirst_ = 0;
    indCircLast_ = -1;
    setsCount_ = supsetLength_ = 0;
    restsExs_.clear();
    restsCircs_.clear();
    const int count = static_cast<int>(moves_.size());
    if (count == 0) return;
    const auto addSet = [this](Sets& list, int move, int set) {
        const WMove& m = *moves_[static_cast<std::size_t>(move)];
        if (set >= 0 && static_cast<std::size_t>(set) < circuitSetCount(m))
            list.push_back((*m.sets)[static_cast<std::size_t>(set)]);
    };
    // A lone move is the circuit itself, never its warm-up.
    if (count > 1 && moves_.front()->supset == 0) {
        fWarmUp_ = true;
        indCircFirst_ = 1;
        addSet(restsExs_, 0, 0);
    }
    indCircLast_ = count - 1;
    if (indCircLast_ > indCircFirst_ && moves_.back()->supset == 0) {
        fCoolDown_ = true;
        indCircLast_ = count - 2;
        addSet(
            restsExs_, indCircLast_,
            static_cast<int>(circuitSetCount(*moves_[static_cast<std::size_t>(indCircLast_)])) - 1);
        addSet(restsCircs_, count - 1, 0);
    }
    // The circuit's last move rests between rounds (a one-move circuit too).
    {
        const int sets =
            static_cast<int>(circuitSetCount(*moves_[static_cast<std::size_t>(indCircLast_)]));
        for (int s = 0; s < sets - (fCoolDown_ ? 1 : 0); ++s) addSet(restsCircs_, indCircLast_, s);
    }
    setsCount_ =
        static_cast<int>(circuitSetCount(*moves_[static_cast<std::size_t>(indCircFirst_)]));
    supsetLength_ = indCircLast_ + 1 - indCircFirst_;
    for (int m = indCircFirst_; m < indCircLast_; ++m) {
        const int sets = static_cast<int>(circuitSetCount(*moves_[static_cast<std::size_t>(m)]));
        for (int s = 0; s < sets; ++s) addSet(restsExs_, m, s);
    }
}

bool TimerCircuitLogic::isRestBetweenExs(const WSet* set) const {
    return circuitHolds(restsExs_, set);
}

bool TimerCircuitLogic::isRestBetweenCircuits(const WSet* set) const {
    return circuitHolds(restsCircs_, set);
}

// ---- The table

int TimerCircuitLogic::numberOfSections() const {
    return (fWarmUp_ ? 1 : 0) + setsCount_ + (fCoolDown_ ? 1 : 0);
}

TimerCircuitLogic::Section TimerCircuitLogic::sectionKind(int section) const {
    if (fWarmUp_ && section == 0) return Section::WarmUp;
    if (fCoolDown_ && section == numberOfSections() - 1) return Section::CoolDown;
    return Section::Round;
}

int TimerCircuitLogic::numberOfRows(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return sectionKind(section) == Section::Round ? supsetLength_ : 1;
}

std::string TimerCircuitLogic::sectionTitle(int section) const {
    switch (sectionKind(section)) {
        case Section::WarmUp:
            return fnd::localized("tmCircWarmup");
        case Section::CoolDown:
            return fnd::localized("tmCircCoolDown");
        case Section::Round:
            break;
    }
    const int round = section - (fWarmUp_ ? 1 : 0) + 1;
    return formatText(fnd::localized("exCircuitLogHdr"), {std::to_string(round)});
}

int TimerCircuitLogic::moveIndexForRow(int row, int section) const {
    if (row < 0 || row >= numberOfRows(section)) return -1;
    switch (sectionKind(section)) {
        case Section::WarmUp:
            return 0;
        case Section::CoolDown:
            return static_cast<int>(moves_.size()) - 1;
        case Section::Round:
            break;
    }
    return indCircFirst_ + row;
}

WSet* TimerCircuitLogic::setForRow(int row, int section) const {
    const int m = moveIndexForRow(row, section);
    if (m < 0) return nullptr;
    const int set = sectionKind(section) == Section::Round ? section - (fWarmUp_ ? 1 : 0) : 0;
    return circuitSetAt(*moves_[static_cast<std::size_t>(m)], set);
}

WMove* TimerCircuitLogic::moveForRow(int row, int section) const {
    if (setForRow(row, section) == nullptr) return nullptr;
    return moves_[static_cast<std::size_t>(moveIndexForRow(row, section))].get();
}

TimerCircuitLogic::Sets TimerCircuitLogic::setsForSection(int section) const {
    Sets out;
    for (int r = 0; r < numberOfRows(section); ++r) {
        const int m = moveIndexForRow(r, section);
        WSet* set = setForRow(r, section);
        if (set == nullptr) continue;
        for (const auto& s : *moves_[static_cast<std::size_t>(m)]->sets)
            if (s.get() == set) out.push_back(s);
    }
    return out;
}

bool TimerCircuitLogic::sectionOn(int section) const {
    const Sets sets = setsForSection(section);
    return std::any_of(sets.begin(), sets.end(), [](const auto& s) { return s->tag == 1; });
}

void TimerCircuitLogic::setSectionOn(int section, bool on) {
    for (const auto& s : setsForSection(section)) s->tag = on ? 1 : 0;
}

// ---- The header

TimerCircuitLogic::Sets TimerCircuitLogic::circuitSets(bool onlyCountedMoves) const {
    Sets out;
    for (int m = indCircFirst_; m <= indCircLast_; ++m) {
        const auto& move = *moves_[static_cast<std::size_t>(m)];
        if ((onlyCountedMoves && move.tag != 1) || !move.sets) continue;
        for (const auto& s : *move.sets) out.push_back(s);
    }
    return out;
}

std::optional<int> TimerCircuitLogic::common(const Sets& sets, bool rest) const {
    std::optional<int> value;
    for (const auto& s : sets) {
        if (s->tag != 1) continue;
        const int v = rest ? s->rest : static_cast<int>(std::trunc(s->tm));
        if (value && *value != v) return std::nullopt;
        value = v;
    }
    return value;
}

std::optional<int> TimerCircuitLogic::hdrExTime() const {
    return common(circuitSets(true), false);
}

std::optional<int> TimerCircuitLogic::hdrRestExs() const {
    return common(restsExs_, true);
}

std::optional<int> TimerCircuitLogic::hdrRestCircuits() const {
    return common(restsCircs_, true);
}

std::string TimerCircuitLogic::timeText(double seconds) {
    return WsUtils::strMSOfSeconds(seconds, false, 0, false);
}

// ---- Editing

int TimerCircuitLogic::beginEdit(Field field, int row, int section) {
    movesUndo_.clear();
    for (const auto& m : moves_) movesUndo_.push_back(m->copy());
    picked_ = field;
    pickedRow_ = row;
    pickedSection_ = section;
    const auto firstRest = [](const Sets& sets) { return sets.empty() ? 0 : sets.front()->rest; };
    switch (field) {
        case Field::None:
            return 0;
        case Field::HdrExTime: {
            if (indCircFirst_ > indCircLast_) return 0;
            const WSet* s = circuitSetAt(*moves_[static_cast<std::size_t>(indCircFirst_)], 0);
            return s != nullptr ? static_cast<int>(std::trunc(s->tm)) : 0;
        }
        case Field::HdrRestExs:
            return firstRest(restsExs_);
        case Field::HdrRestCircs:
            return firstRest(restsCircs_);
        case Field::RowTime:
        case Field::RowRest:
            break;
    }
    const WSet* s = setForRow(row, section);
    if (s == nullptr) return 0;
    return field == Field::RowRest ? s->rest : static_cast<int>(std::trunc(s->tm));
}

void TimerCircuitLogic::pick(int seconds) {
    const auto restAll = [seconds](const Sets& sets) {
        for (const auto& s : sets)
            if (s->tag == 1) s->rest = seconds;
    };
    switch (picked_) {
        case Field::None:
            return;
        case Field::HdrExTime:
            for (const auto& s : circuitSets(false))
                if (s->tag == 1) s->tm = seconds;
            return;
        case Field::HdrRestExs:
            restAll(restsExs_);
            return;
        case Field::HdrRestCircs:
            restAll(restsCircs_);
            return;
        case Field::RowTime:
        case Field::RowRest:
            break;
    }
    WSet* s = setForRow(pickedRow_, pickedSection_);
    if (s == nullptr) return;
    if (picked_ == Field::RowRest)
        s->rest = seconds;
    else
        s->tm = seconds;
}

void TimerCircuitLogic::endEdit() {
    picked_ = Field::None;
    pickedRow_ = pickedSection_ = -1;
}

void TimerCircuitLogic::cancelEdit() {
    if (picked_ != Field::None && !movesUndo_.empty()) {
        moves_ = std::move(movesUndo_);
        movesUndo_.clear();
        processMoves();
    }
    endEdit();
}

bool TimerCircuitLogic::fieldActive(int row, int section, bool rest) const {
    const bool rowField = picked_ == Field::RowTime || picked_ == Field::RowRest;
    if (rowField)
        return row == pickedRow_ && section == pickedSection_ &&
               rest == (picked_ == Field::RowRest);
    const WSet* set = setForRow(row, section);
    if (set == nullptr || set->tag != 1) return false;
    switch (picked_) {
        case Field::HdrExTime:
            return !rest && sectionKind(section) == Section::Round;
        case Field::HdrRestExs:
            return rest && isRestBetweenExs(set);
        case Field::HdrRestCircs:
            return rest && isRestBetweenCircuits(set);
        default:
            return false;
    }
}

std::vector<std::string> TimerCircuitLogic::pickerTitles(int component, int lang) {
    const std::string unit = fnd::localized(component == 0 ? "minShrt" : "secShrt");
    const std::string dot = lang == kCircuitLangJapanese ? "" : ".";
    std::vector<std::string> titles;
    titles.reserve(60);
    for (int n = 0; n < 60; ++n) {
        const std::string number = std::to_string(n) + (n <= 9 ? "  " : "");
        titles.push_back(formatText("%@ %@%@", {number, unit, dot}));
    }
    return titles;
}
