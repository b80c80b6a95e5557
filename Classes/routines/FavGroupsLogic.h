#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/routines/FavLibrary.h"
#include "Platform/ui/IndexPath.h"

// The rules of a favourites groups screen of one side, without views. Section 0 holds group 0
// and, when the user has custom items, the group of all custom items (id -1); section 1 the
// user groups. Renames, deletes and moves are made on copies of the cached groups and stored
// only when edit mode is left.
template <class Side>
class FavGroupsLogic {
  public:
    using Group = typename Side::Group;
    using Groups = typename Side::Groups;

    // `picking`: the groups screen of the exercise picker; `forEditing`: opened straight into
    // edit mode, which Save then closes.
    FavGroupsLogic(const KVScreenContext& context, bool picking, bool forEditing);

    bool picking() const { return picking_; }
    bool forEditing() const { return forEditing_; }
    bool editing() const { return editing_; }

    // Counts the items and rebuilds both lists from the cached groups.
    void resetData();
    int rows(int section) const;
    // The group shown at the row, or null outside the lists.
    std::shared_ptr<Group> group(const ui::IndexPath& path) const;
    const Groups& specialGroups() const { return special_; }
    const Groups& userGroups() const { return user_; }
    // Whether the row's name shows as a label rather than as a field.
    bool readOnly(int section) const { return section == 0 || !editing_; }

    bool canDelete(const ui::IndexPath& path) const;
    bool canMove(const ui::IndexPath& path) const;
    // Where a row dragged to `proposed` lands: back in its place for section 0.
    ui::IndexPath targetForMove(const ui::IndexPath& from, const ui::IndexPath& proposed) const;

    void setEditing(bool editing) { editing_ = editing; }
    // Marks the group removed and takes it out of its list; false for a row that cannot be
    // deleted. Outside edit mode the caller stores at once (leaveEditing).
    bool commitDelete(const ui::IndexPath& path);
    void move(const ui::IndexPath& from, const ui::IndexPath& to);
    // Save: stores the user groups (the removed ones dropped with their links) and reloads.
    void leaveEditing();
    // Back while editing: nothing is stored, and the cached groups are read again so that no
    // screen shows a name that was not saved.
    void cancelEditing();

    // The texts and look of the Edit/Save and Back/Cancel buttons for the mode.
    std::string editSaveTitleKey() const { return editing_ ? "tbSave" : "tbEdit"; }
    std::string backTitleKey() const { return editing_ ? "tbCancel" : "tbBack"; }

    // A row tapped while picking: the group (or that of every custom item) becomes the shown
    // one, on the exercise side its items the shared exercise list; the caller opens the item
    // list on the picker.
    void pickGroup(const ui::IndexPath& path);

    // How the table keeps the edited row above the keyboard.
    struct KeyboardLift {
        bool moveUp = false;                  // raise the table by one row, taller by as much
        std::optional<double> contentOffset;  // scroll to this vertical offset
    };
    static KeyboardLift keyboardLift(double keyboardHeight, double origH, int row, double rowHeight,
                                     double contentOffsetY, bool atOrigY);

  private:
    KVScreenContext ctx_;
    FavLibrary<Side> favs_;
    bool picking_;
    bool forEditing_;
    bool editing_ = false;
    Groups special_;
    Groups user_;
    Groups removed_;
};
