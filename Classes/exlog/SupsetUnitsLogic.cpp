/*
 * Keeps a list of units parallel to the list of moves, edited by row and copied back by apply.
 */
#include "Classes/exlog/SupsetUnitsLogic.h"

#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

SupsetUnitsLogic::SupsetUnitsLogic(std::vector<std::shared_ptr<WMove>> moves)
    : moves_(std::move(moves)) {
    // A null move still adds an entry (0), so that both lists keep the same indices; any nonzero
    // unit becomes 1.
    for (const auto& m : moves_) units_.push_back(m && m->wgtunit != 0 ? 1 : 0);
}

std::string SupsetUnitsLogic::name(size_t row) const {
    if (row >= moves_.size() || !moves_[row] || !moves_[row]->ex) return "-";
    return moves_[row]->ex->getName();
}

int32_t SupsetUnitsLogic::unit(size_t row) const {
    return row < units_.size() ? units_[row] : 0;
}

void SupsetUnitsLogic::switchUnit(size_t row, int32_t unit) {
    if (row < units_.size()) units_[row] = unit != 0 ? 1 : 0;
}

void SupsetUnitsLogic::apply() {
    for (size_t i = 0; i < moves_.size(); ++i)
        if (moves_[i]) moves_[i]->wgtunit = units_[i];
}
