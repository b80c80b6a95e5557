#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class KVModel;

// The application's favourites of one side (ExFavSide or WkFavSide): the counts per group, one
// group's items in group order, and storing edited groups, an edited group's items and an
// item's memberships. The favourite items with their links are the data layer's list, which
// follows every change of the user file. Works on the subsystems' states and the data layer only;
// the screens that show the results are opened by the routines' openers. Does nothing while no user
// file is open.
template <class Side>
class FavLibrary {
  public:
    using Group = typename Side::Group;
    using Groups = typename Side::Groups;
    using Hdrs = typename Side::Hdrs;
    using Link = typename Side::Link;

    explicit FavLibrary(const KVScreenContext& context) : ctx_(context) {}

    // Whether the favourite items were read again since this library last looked (at first,
    // whether there are any to read); a screen that built its rows from them builds them again.
    bool reloadIfNeeded();
    // Whether the favourites open straight on group 0's items rather than on the groups screen.
    bool opensGroupZero();
    // The number of items of every cached group, written into the data layer's group records.
    void count();
    // The group's items in ascending position, equal positions in the favourites' order; every
    // custom item for the group of all custom items (-1).
    Hdrs items(std::int32_t groupIdn);
    // Shows the group: it becomes the shown group, and on the exercise side its items become
    // the shared exercise list, which the exercise picker shows. Answers the items.
    Hdrs listGroup(std::int32_t groupIdn);
    // Stores the user groups in the list's order; those tagged 1 are removed with their links.
    void applyGroupsChanges(Groups& groups);
    // Rewrites the shown group with the items in their order, positions 0, 1, 2, ...; those
    // tagged 1 leave the group. Nothing for null.
    void applyGroupItemsChanges(Hdrs* items);

    // ---- The memberships of the current item (the current exercise or routine)
    // Puts the item into exactly the chosen groups. A chosen group of id -1 is made first, with
    // one more than the largest cached id, after every group. Links to groups kept keep their
    // positions; new links go to the end of their groups. The groups and the item's links are
    // then read again.
    void replaceLinks(const Groups& chosen);
    // Adds the item at the end of the group unless it is there already.
    void addToGroup(std::int32_t groupIdn);
    // Takes an item out of a group.
    void removeFromGroup(std::int32_t itemIdn, std::int32_t groupIdn);

  private:
    KVModel* kv() const;

    KVScreenContext ctx_;
    std::uint64_t seenReads_ = 0;
};
