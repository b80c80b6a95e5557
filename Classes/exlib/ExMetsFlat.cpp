/*
 * Keeps an exercise's MET activities as one flat list for editing and turns it back into the
 * activities to store. list expands each activity with its children, the row methods edit that
 * list, and apply leaves out the children again. Parent and child are matched by code, so the
 * rules depend on what is listed, not on position. A child whose parent is not listed counts as an
 * activity of its own.
 */
#include "Classes/exlib/ExMetsFlat.h"

#include <algorithm>

#include "Classes/entities/MetItem.h"

void ExMetsFlat::list(const Items& metItems) {
    flat_.clear();
    for (const auto& item : metItems) {
        if (!item) continue;
        flat_.push_back(item);
        // Only one level is expanded; children of a child are not added.
        for (const auto& child : item->children()) flat_.push_back(child);
    }
}

bool ExMetsFlat::hasListedParent(const MetItem& item) const {
    const MetItem* parent = item.getParent();
    if (!parent) return false;
    return std::any_of(flat_.begin(), flat_.end(),
                       [&](const auto& other) { return other->code == parent->code; });
}

bool ExMetsFlat::hasListedParent(size_t row) const {
    // The add row check comes first, because that row has no entry in flat_.
    return !isAddRow(row) && hasListedParent(*flat_[row]);
}

ExMetsFlat::Editing ExMetsFlat::editingStyle(size_t row) const {
    if (isAddRow(row)) return Editing::Insert;
    return hasListedParent(row) ? Editing::None : Editing::Delete;
}

bool ExMetsFlat::canMove(size_t row) const {
    return !isAddRow(row) && !hasListedParent(row);
}

size_t ExMetsFlat::moveTarget(size_t from, size_t proposed) const {
    if (isAddRow(proposed) || hasListedParent(proposed)) return from;
    return proposed;
}

void ExMetsFlat::move(size_t from, size_t to) {
    if (!canMove(from) || isAddRow(to) || from == to) return;
    // The copy keeps the activity alive through the erase. The target counts positions after the
    // removal: moving row 0 to 2 in A, B, C, D gives B, C, A, D.
    auto item = flat_[from];
    flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(from));
    flat_.insert(flat_.begin() + static_cast<std::ptrdiff_t>(to), item);
}

std::vector<size_t> ExMetsFlat::remove(size_t row) {
    std::vector<size_t> removed;
    if (isAddRow(row) || hasListedParent(row)) return removed;
    const std::int32_t code = flat_[row]->code;
    // Going from the end down to row + 1 keeps the indexes still to visit valid. Removing row 1
    // with children at 2 and 3 answers 3, 2, 1.
    for (size_t i = flat_.size(); i-- > row + 1;) {
        const MetItem* parent = flat_[i]->getParent();
        if (parent && parent->code == code) {
            flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(i));
            removed.push_back(i);
        }
    }
    flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(row));
    removed.push_back(row);
    return removed;
}

ExMetsFlat::Items ExMetsFlat::apply(const Items& defaults) {
    // The defaults become the held list as given, without their children being expanded.
    if (flat_.empty()) flat_ = defaults;
    Items out;
    for (const auto& item : flat_)
        if (!hasListedParent(*item)) out.push_back(item);
    return out;
}

ExMetsFlat::Items ExMetsFlat::reduced(const Items& chosen) {
    Items items;
    for (const auto& item : chosen)
        if (item) items.push_back(item);
    // Walking backwards, an erase shifts only entries already checked, and the first of several
    // equal codes survives. With A, A and a child of A, the child goes first, then the second A.
    for (size_t i = items.size(); i-- > 0;) {
        const auto& item = items[i];
        const bool repeated = std::any_of(items.begin(), items.begin() + static_cast<long>(i),
                                          [&](const auto& e) { return e->code == item->code; });
        const MetItem* parent = item->getParent();
        const bool parentChosen =
            parent && std::any_of(items.begin(), items.end(),
                                  [&](const auto& e) { return e->code == parent->code; });
        if (repeated || parentChosen) items.erase(items.begin() + static_cast<long>(i));
    }
    return items;
}
