/*
 * Hands out one lasting draft per move and set, and on request stores the changed ones, naming the
 * moves they belong to.
 */
#include "Classes/exlog/ExLogSetDrafts.h"

#include <algorithm>

ExLogSetRow& ExLogSetDrafts::draftFor(const std::shared_ptr<WMove>& move,
                                      const std::shared_ptr<WSet>& set) {
    auto& draft = drafts_[{move.get(), set.get()}];
    if (!draft) {
        draft = std::make_unique<ExLogSetRow>(move, set);
        // Reads the member when called, so a listener assigned after the draft was made is still
        // heard.
        draft->onDistUnitStored = [this](ExLogSetRow& row) {
            if (onDistUnitStored) onDistUnitStored(row);
        };
    }
    return *draft;
}

std::vector<std::shared_ptr<WMove>> ExLogSetDrafts::storeChanged() {
    std::vector<std::shared_ptr<WMove>> moves;
    for (auto& [key, draft] : drafts_) {
        if (!draft->dirty()) continue;
        draft->saveSet();
        if (std::find(moves.begin(), moves.end(), draft->move()) == moves.end())
            moves.push_back(draft->move());
    }
    return moves;
}
