#pragma once

class KVControlFactory;
class NavBarTitleView;
namespace ui {
class Button;
}

// The bar of a server screen that edits in place: out of edit mode the back button reads
// "Back" and the right button "Edit"; in edit mode the back button reads "Cancel" (it still
// leaves, dropping the edits) and the right button "Save".
class KVServerEditBar {
  public:
    KVServerEditBar() = delete;
    static void show(const KVControlFactory& factory, NavBarTitleView* titleView,
                     ui::Button& editSave, bool editing, bool enabled);
};
