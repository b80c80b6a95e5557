/*
 * Holds the loaded muscles in a list that buildTree reduces in place to the roots, and searches or
 * flattens what hangs below them. The list has to be filled before buildTree runs.
 */
#include "Classes/entities/Muscles.h"

#include "Classes/entities/Muscle.h"

namespace {

bool isWithin(const Muscle* node, const Muscle* subtreeRoot) {
    for (const Muscle* p = node; p; p = p->parent) {
        if (p == subtreeRoot) return true;
    }
    return false;
}

}  // namespace

Muscles::Muscles() {
    list_.reserve(30);
}

Muscles::~Muscles() = default;

Muscle* Muscles::muscleByIdn(int32_t idn) const {
    for (const auto& m : list_) {
        if (m->idn == idn) return m.get();
        if (Muscle* found = m->descendantByIdn(idn)) return found;
    }
    return nullptr;
}

void Muscles::buildTree() {
    size_t i = 0;
    while (i < list_.size()) {
        const auto m = list_[i];
        // The search also descends below the entries, so a parent that has already been hung
        // elsewhere is still found and the order of the list does not matter.
        Muscle* parent = m->grp != 0 ? muscleByIdn(m->grp) : nullptr;
        // A group naming the muscle itself or one of its descendants would close a loop.
        if (!parent || isWithin(parent, m.get())) {
            // Only a muscle that stays a root moves the index on; after an erase the next muscle
            // has slid into slot i.
            ++i;
            continue;
        }
        m->parent = parent;
        parent->addChild(m);
        list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Muscles::addAllToArray(std::vector<Muscle*>& list, bool onlyIfExpand) const {
    for (const auto& m : list_) m->listAllTo(list, onlyIfExpand);
}
