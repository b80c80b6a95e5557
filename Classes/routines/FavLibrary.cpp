/*
 * Lists, counts and relinks favourites for either side, with the Side type supplying the data
 * access. Listing a group also records it as the shared selection, and applyGroupItemsChanges
 * later stores into whatever group is selected there. An item's tag has two uses: a sort key
 * inside items and a removal mark when changes are applied, so it has to be back at 0 between
 * them.
 */
#include "Classes/routines/FavLibrary.h"

#include <algorithm>

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/routines/WkFavSide.h"

template <class Side>
KVModel* FavLibrary<Side>::kv() const {
    return ctx_.data.kv();
}

template <class Side>
bool FavLibrary<Side>::reloadIfNeeded() {
    if (!kv()) return false;
    // Asked for before the counter is looked at, so that a read it triggers is already included.
    Side::favHeaders(*kv());
    const std::uint64_t reads = Side::favReads(*kv());
    if (reads == seenReads_) return false;
    seenReads_ = reads;
    return true;
}

template <class Side>
bool FavLibrary<Side>::opensGroupZero() {
    if (!kv()) return true;
    const auto& groups = Side::groups(*kv());
    const bool onlyGroupZero = groups.size() == 1 && groups[0]->idn == 0;
    const bool noItems = Side::favHeaders(*kv()).empty();
    if constexpr (Side::kIsExercise) {
        // With custom items there is a second group to choose, so the exercise side does not go
        // straight to group 0, even when that is the only stored group.
        if (Side::countCustom(*kv()) >= 1) return false;
    }
    return noItems || onlyGroupZero;
}

template <class Side>
void FavLibrary<Side>::count() {
    if (!kv()) return;
    const auto& groups = Side::groups(*kv());
    // Counts are cleared first because the groups are cached and would otherwise add up over
    // calls. An item linked to groups 0 and 3 adds one to each; a link to a group not in the cache
    // is skipped.
    for (const auto& group : groups) Side::count(*group) = 0;
    for (const auto& item : Side::favHeaders(*kv())) {
        for (const auto& link : item->favs) {
            auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
                return group->idn == link->favgrpIdn;
            });
            if (found != groups.end()) ++Side::count(**found);
        }
    }
}

template <class Side>
typename FavLibrary<Side>::Hdrs FavLibrary<Side>::items(std::int32_t groupIdn) {
    Hdrs list;
    if (!kv()) return list;
    if (groupIdn < 0) return Side::listCustom(*kv());
    list.reserve(30);
    for (const auto& item : Side::favHeaders(*kv())) {
        auto link = std::find_if(item->favs.begin(), item->favs.end(),
                                 [&](const auto& l) { return l->favgrpIdn == groupIdn; });
        if (link == item->favs.end()) continue;
        // Insertion sort with the tag as key: positions met as 2, 0, 1 give the lists 2, then 0 2,
        // then 0 1 2. Items with equal positions keep the order of the headers.
        item->tag = Side::position(**link);
        auto after = std::find_if(list.begin(), list.end(),
                                  [&](const auto& listed) { return listed->tag > item->tag; });
        list.insert(after, item);
    }
    // Without this reset an item at position 1 would look like a removed one to
    // applyGroupItemsChanges.
    for (const auto& item : list) item->tag = 0;
    return list;
}

template <class Side>
typename FavLibrary<Side>::Hdrs FavLibrary<Side>::listGroup(std::int32_t groupIdn) {
    Side::groupIdn(routinesSelection(ctx_.open.routines)) = groupIdn;
    Hdrs list = items(groupIdn);
    Side::share(ctx_, list);
    return list;
}

template <class Side>
void FavLibrary<Side>::applyGroupsChanges(Groups& groups) {
    std::erase_if(groups, [](const auto& group) { return group->tag == 1; });
    if (kv()) Side::applyGroups(*kv(), groups);
}

template <class Side>
void FavLibrary<Side>::applyGroupItemsChanges(Hdrs* items) {
    if (!items) return;
    std::erase_if(*items, [](const auto& item) {
        if (item->tag != 1) return false;
        // The mark is cleared as the item leaves the list, since the item object can live on
        // elsewhere.
        item->tag = 0;
        return true;
    });
    if (kv())
        Side::saveGroupItems(*kv(), Side::groupIdn(routinesSelection(ctx_.open.routines)), *items);
}

template <class Side>
void FavLibrary<Side>::replaceLinks(const Groups& chosen) {
    KVModel* kv = this->kv();
    const auto item = Side::current(ctx_);
    if (!kv || !item) return;
    Groups remaining = chosen;
    // A chosen group with id -1 stands for one still to be created. It takes the largest cached id
    // plus one and goes to the end: ids 0, 2, 5 give id 6 at position 3.
    auto made = std::find_if(remaining.begin(), remaining.end(),
                             [](const auto& group) { return group->idn == -1; });
    if (made != remaining.end()) {
        const auto& cached = Side::groups(*kv);
        std::int32_t largest = 0;
        for (const auto& group : cached) largest = std::max(largest, group->idn);
        auto group = std::make_shared<Group>(largest + 1, (*made)->name);
        Side::insertGroup(*kv, *group, static_cast<int>(cached.size()));
        *made = std::move(group);
    }
    auto& links = item->favs;
    // Runs backwards so that erasing does not shift links still to be visited. With links to 1 and
    // 2 and groups 2 and 3 chosen, the link to 2 is kept, the one to 1 is erased, and 3 is left in
    // remaining to be added below. A second link to the same group finds no match and is erased.
    for (size_t i = links.size(); i-- > 0;) {
        auto found = std::find_if(remaining.begin(), remaining.end(), [&](const auto& group) {
            return group->idn == links[i]->favgrpIdn;
        });
        if (found != remaining.end())
            remaining.erase(found);
        else
            links.erase(links.begin() + static_cast<long>(i));
    }
    for (const auto& group : remaining) links.push_back(std::make_shared<Link>(group->idn, -1));
    Side::saveLinks(*kv, *item);
    // Reads the groups again after saving, so the cache reflects a group just created, and then
    // the item's links as stored.
    Side::loadGroups(*kv);
    Side::loadLinks(*kv, *item);
}

template <class Side>
void FavLibrary<Side>::addToGroup(std::int32_t groupIdn) {
    KVModel* kv = this->kv();
    const auto item = Side::current(ctx_);
    if (!kv || !item) return;
    Side::addLink(*kv, item->idn, groupIdn);
    // The link was written straight to the store, so the item's own links are read back to match.
    Side::loadLinks(*kv, *item);
}

template <class Side>
void FavLibrary<Side>::removeFromGroup(std::int32_t itemIdn, std::int32_t groupIdn) {
    if (KVModel* kv = this->kv()) Side::removeLink(*kv, itemIdn, groupIdn);
}

// The method bodies are in this file, so only the sides instantiated here can be linked; a new
// side needs its own line.
template class FavLibrary<ExFavSide>;
template class FavLibrary<WkFavSide>;
