#pragma once

#include <functional>
#include <string>

class KVControlFactory;
class NavBarTitleView;
namespace ui {
class Button;
}

// The back button and the edit/save button of a favourites list's title view: found there, the
// edit/save button tied to the list's action, and both titled for browsing or editing.
class FavEditSaveBar {
  public:
    void tie(NavBarTitleView& titleView, const void* owner, std::function<void()> editSave);
    // While editing the edit/save button is a done button and the back button a plain one.
    void show(const KVControlFactory& factory, bool editing, const std::string& editSaveTitle,
              const std::string& backTitle) const;

    ui::Button* editSave() const { return editSave_; }

  private:
    NavBarTitleView* titleView_ = nullptr;
    ui::Button* back_ = nullptr;
    ui::Button* editSave_ = nullptr;
};
