#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/entities/KVExFilter.h"
#include "Classes/routines/FavLibrary.h"

// The rules of the screen of one favourites group's items, without views: the title, the
// screen's own list (the order the user edits, which row taps and row buttons read), removing
// and moving items in edit mode and storing them, and on the exercise side the exercise
// filters in force when the screen was made. The group of all custom items (id -1) is
// read-only.
template <class Side>
class FavItemsLogic {
  public:
    using Hdr = typename Side::Hdr;
    using Hdrs = typename Side::Hdrs;

    // The group is the routines' state's shown group, fixed for the screen's life.
    explicit FavItemsLogic(const KVScreenContext& context);

    std::int32_t groupIdn() const { return groupIdn_; }
    std::string title() const;
    // Reads the group's items as the screen's list (on the exercise side also the shared
    // exercise list).
    void resetData();
    const Hdrs& table() const { return table_; }
    int rows() const { return static_cast<int>(table_.size()); }
    // The item at the row of the screen's list, or null.
    std::shared_ptr<Hdr> item(int row) const;

    bool canEdit() const { return groupIdn_ >= 0; }
    bool editing() const { return editing_; }
    void setEditing(bool editing) { editing_ = editing && canEdit(); }
    // Takes the item out of the list (to be stored on Save); false when nothing was taken.
    bool commitDelete(int row);
    void move(int from, int to);
    // Save: the group is rewritten in the list's order, the removed items leave it.
    void leaveEditing();

    // Whether the favourites were read again since the list was built: it is to be rebuilt.
    bool reloadIfNeeded() { return favs_.reloadIfNeeded(); }

    // ---- The exercise filters (exercise side)
    // The weights and cardio filters and which of them was in force when the screen was made.
    void cacheFilter();
    // Puts those filters back when another screen changed them; true when it did, and the
    // exercise list is then to be dropped.
    bool applyCachedFilterIfNeeded();
    int lastDetailsRow() const { return lastDetailsRow_; }
    void setLastDetailsRow(int row) { lastDetailsRow_ = row; }

  private:
    KVScreenContext ctx_;
    FavLibrary<Side> favs_;
    std::int32_t groupIdn_;
    Hdrs table_;
    Hdrs tableDeleted_;
    bool editing_ = false;
    int lastDetailsRow_ = -1;
    KVExFilter cachedWgtFilter_;
    KVExFilter cachedCarFilter_;
    bool cachedCurIsWeights_ = true;
};
