#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/routines/FavLibrary.h"

// The rules of the chooser that puts the current item (exercise or routine) into favourites
// groups, without views. Entry 0 makes a new group from a typed name; the others are the cached
// groups, each switched on (tag 1) when the item is, or is to be, in it. An item kept only in
// group 0 leaves it the first time it is put into another group during a visit.
template <class Side>
class FavGroupChoice {
  public:
    using Group = typename Side::Group;
    using Groups = typename Side::Groups;

    static constexpr int kRowNew = 0;
    static constexpr int kRowUnsorted = 1;

    explicit FavGroupChoice(const KVScreenContext& context);

    const Groups& entries() const { return entries_; }
    int rows() const { return static_cast<int>(entries_.size()); }
    // The entry at the row, or null.
    Group* entry(int row) const;
    bool sorted() const { return sorted_; }
    // Whether any entry is switched on, and how many.
    bool anyOn() const { return countOn() > 0; }
    int countOn() const;

    // ---- What the user does; each answers whether group 0's switch was turned off by it.
    bool switchNew(bool on);
    bool switchUnsorted(bool on);
    bool switchGroup(int row, bool on);
    bool typeNewName(const std::string& text);
    // Every entry off; a typed name stays.
    void remove();

    // Before the groups editor opens: the entries' choices are kept by id.
    void beginEditingGroups();
    bool mustReload() const { return mustReload_; }
    // When the chooser shows again after the editor: the item's links and the entries are read
    // again, deleted groups gone, renamed ones with their names, the choices as they were.
    void rebuildAfterEditing();

    // Stores the item's memberships: entries off or without a name are dropped.
    void save();

    // How far the table scrolls for the new-group row above a keyboard of that height.
    static double keyboardOffset(double keyboardHeight, double origH, int row, double rowHeight) {
        return static_cast<int>(keyboardHeight) - origH + (row + 1) * static_cast<int>(rowHeight);
    }

  private:
    bool deselectUnsorted();
    void build(const std::vector<std::pair<std::int32_t, std::int32_t>>* keptTags);

    KVScreenContext ctx_;
    FavLibrary<Side> favs_;
    Groups entries_;
    bool sorted_ = false;
    bool mustReload_ = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> oldTags_;
};
