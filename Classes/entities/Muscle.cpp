/*
 * Works on the muscle tree in both directions: up the parent links to test membership, down the
 * owned children to search and list. addChild does not set the child's parent link, so the caller
 * has to set it for the two directions to agree.
 */
#include "Classes/entities/Muscle.h"

#include <algorithm>

void Muscle::addChild(std::shared_ptr<Muscle> child) {
    children_.push_back(std::move(child));
}

bool Muscle::belongsTo(int32_t id) const {
    // The walk starts at the node itself, so a muscle belongs to its own id. It ends only if the
    // parent links form no loop.
    for (const Muscle* m = this; m; m = m->parent) {
        if (m->idn == id) return true;
    }
    return false;
}

bool Muscle::belongsToOneOf(const std::vector<int32_t>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [this](int32_t id) { return belongsTo(id); });
}

Muscle* Muscle::descendantByIdn(int32_t id) const {
    for (const auto& c : children_) {
        if (c->idn == id) return c.get();
        if (Muscle* found = c->descendantByIdn(id)) return found;
    }
    return nullptr;
}

const std::string& Muscle::nicOrName() const {
    return nic.empty() ? name : nic;
}

std::string Muscle::nameAndNic() const {
    return nic.empty() ? name : name + " (" + nic + ")";
}

void Muscle::listAllTo(std::vector<Muscle*>& list, bool onlyIfExpand) {
    list.push_back(this);
    if (!onlyIfExpand || expand) {
        for (const auto& c : children_) c->listAllTo(list, onlyIfExpand);
    }
}
