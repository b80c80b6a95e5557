/*
 * Feeds a two-section list of favourites groups and carries its edits back to the store. resetData
 * copies the cached groups into special_ and user_, and the row methods work on those copies by
 * index path. commitDelete parks a group in removed_ until leaveEditing passes it on with user_ to
 * FavLibrary and rebuilds both lists. cancelEditing reloads only the cache, so the lists keep
 * their edited copies until resetData runs again.
 */
#include "Classes/routines/FavGroupsLogic.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/WkFavSide.h"
#include "Platform/foundation/Bundle.h"

template <class Side>
FavGroupsLogic<Side>::FavGroupsLogic(const KVScreenContext& context, bool picking, bool forEditing)
    : ctx_(context), favs_(context), picking_(picking), forEditing_(forEditing) {}

template <class Side>
void FavGroupsLogic<Side>::resetData() {
    special_.clear();
    user_.clear();
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    // Counting writes on the cached groups, so it has to run before they are copied.
    favs_.count();
    for (const auto& cached : Side::groups(*kv)) {
        auto copy = std::static_pointer_cast<Group>(cached->copy());
        copy->tag = 0;
        user_.push_back(std::move(copy));
    }
    // The first cached group becomes the fixed row of section 0, which relies on the cache keeping
    // group 0 in front.
    if (!user_.empty()) {
        special_.push_back(user_.front());
        user_.erase(user_.begin());
    }
    if (const int custom = Side::countCustom(*kv); custom >= 1) {
        auto all =
            std::make_shared<Group>(-1, fnd::Bundle::main().localizedString(Side::kAllCustomName));
        Side::count(*all) = custom;
        special_.push_back(std::move(all));
    }
}

template <class Side>
int FavGroupsLogic<Side>::rows(int section) const {
    if (section == 0) return static_cast<int>(special_.size());
    if (section == 1) return static_cast<int>(user_.size());
    return 0;
}

template <class Side>
std::shared_ptr<typename FavGroupsLogic<Side>::Group> FavGroupsLogic<Side>::group(
    const ui::IndexPath& path) const {
    const Groups* list = path.section == 0 ? &special_ : path.section == 1 ? &user_ : nullptr;
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(path.row)];
}

template <class Side>
bool FavGroupsLogic<Side>::canDelete(const ui::IndexPath& path) const {
    if (picking_ && !Side::kDeleteWhilePicking) return false;
    const auto g = group(path);
    // Group 0 and the custom group (-1) fail this test, and so does a path outside the lists, for
    // which group gives null.
    return g && g->idn >= 1;
}

template <class Side>
bool FavGroupsLogic<Side>::canMove(const ui::IndexPath& path) const {
    const auto g = group(path);
    return g && g->idn >= 1;
}

template <class Side>
ui::IndexPath FavGroupsLogic<Side>::targetForMove(const ui::IndexPath& from,
                                                  const ui::IndexPath& proposed) const {
    return proposed.section == 0 ? from : proposed;
}

template <class Side>
bool FavGroupsLogic<Side>::commitDelete(const ui::IndexPath& path) {
    if (!canDelete(path) || path.section != 1) return false;
    auto taken = user_[static_cast<size_t>(path.row)];
    // Tag 1 is the mark by which FavLibrary::applyGroupsChanges drops the group from the list it
    // stores.
    taken->tag = 1;
    user_.erase(user_.begin() + path.row);
    removed_.push_back(std::move(taken));
    return true;
}

template <class Side>
void FavGroupsLogic<Side>::move(const ui::IndexPath& from, const ui::IndexPath& to) {
    if (from.section != 1 || to.section != 1 || !canMove(from)) return;
    if (to.row < 0 || to.row >= static_cast<int>(user_.size())) return;
    auto taken = user_[static_cast<size_t>(from.row)];
    // The target row counts with the moved group already taken out, so removal comes first: moving
    // row 0 of A, B, C to row 2 leaves B, C and then gives B, C, A.
    user_.erase(user_.begin() + from.row);
    user_.insert(user_.begin() + to.row, std::move(taken));
}

template <class Side>
void FavGroupsLogic<Side>::leaveEditing() {
    editing_ = false;
    Groups stored = user_;
    stored.insert(stored.end(), removed_.begin(), removed_.end());
    removed_.clear();
    favs_.applyGroupsChanges(stored);
    resetData();
}

template <class Side>
void FavGroupsLogic<Side>::cancelEditing() {
    editing_ = false;
    removed_.clear();
    if (KVModel* kv = ctx_.data.kv()) Side::loadGroups(*kv);
}

template <class Side>
void FavGroupsLogic<Side>::pickGroup(const ui::IndexPath& path) {
    if (const auto g = group(path)) favs_.listGroup(g->idn);
}

template <class Side>
typename FavGroupsLogic<Side>::KeyboardLift FavGroupsLogic<Side>::keyboardLift(
    double keyboardHeight, double origH, int row, double rowHeight, double contentOffsetY,
    bool atOrigY) {
    KeyboardLift lift;
    const double h = std::trunc(rowHeight);
    // Measures how far the end of the third row after the edited one lies below the keyboard's top
    // edge. With a keyboard of 216, a table of 416, rows of 44 and no scrolling, row 5 gives 196
    // and scrolls there, while row 0 gives -24 and changes nothing. Below -40 the table scrolls
    // back: row 2 at offset 150 gives -86, so the new offset is 64.
    const double d = keyboardHeight - origH + std::trunc((row + 4) * h - contentOffsetY);
    if (d >= 1) {
        lift.moveUp = atOrigY;
    } else if (d >= -40) {
        return lift;
    }
    if (contentOffsetY + d >= 1) lift.contentOffset = contentOffsetY + d;
    return lift;
}

template class FavGroupsLogic<ExFavSide>;
template class FavGroupsLogic<WkFavSide>;
