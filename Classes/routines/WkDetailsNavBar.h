#pragma once

#include <functional>
#include <memory>

#include "Classes/context/KVScreenContext.h"

class NavBarTitleView;
class WkDetailsLogic;
namespace ui {
class Button;
struct NavigationItem;
class View;
}  // namespace ui

// The routine screen's navigation bar: the favourites star, copy (the delete sign while
// editing; in the friend's file a copy into one of the user's files) and edit or save, placed
// and titled as WkDetailsLogic's bar rules say. The back button reads Cancel while editing,
// unless it goes home.
class WkDetailsNavBar {
  public:
    struct Actions {
        std::function<void()> fav, copyDelete, guestCopy, editSave;
    };

    WkDetailsNavBar(const KVScreenContext& context, const WkDetailsLogic& logic, Actions actions)
        : ctx_(context), logic_(logic), actions_(std::move(actions)) {}

    void build(ui::NavigationItem& item);
    // The buttons' pictures, titles and states for the routine and mode.
    void show();

    ui::Button* fav() const { return btnFav.get(); }
    ui::Button* copyDelete() const { return btnCopyDelete.get(); }
    ui::Button* editSave() const { return btnEditSave.get(); }

  private:
    KVScreenContext ctx_;
    const WkDetailsLogic& logic_;
    Actions actions_;
    std::shared_ptr<ui::View> rightView_;
    std::shared_ptr<NavBarTitleView> titleView_;
    bool backIsHome_ = false;
    std::shared_ptr<ui::Button> btnFav, btnCopyDelete, btnEditSave;
};
