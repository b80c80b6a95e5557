#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"

class NavBarTitleView;
namespace ui {
class Button;
struct NavigationItem;
}  // namespace ui

// The exercise editor's navigation bar. Pushed on its own: back, the favourites star and a right
// button that deletes the exercise, or hands it to the asking screen (Done) while exercises are
// picked; while a text is typed, Cancel and OK instead. In the exercise picker's stack: the
// picker's bar, whose Done ends the editing and whose back is the editor's back.
class ExEditNavBar {
  public:
    struct Actions {
        std::function<void()> back, cancel, ok, done, remove, fav;
    };

    ExEditNavBar(const KVScreenContext& context, Actions actions)
        : ctx_(context), actions_(std::move(actions)) {}

    // `cmbInd`: the picker's source index in the picker's stack (`combined`).
    void build(ui::NavigationItem& item, bool combined, int cmbInd);
    // Cancel and OK while typing; back and delete or Done otherwise.
    void showTyping(bool typing);
    bool typing() const;
    void showFav(const std::string& picture);
    void enableRight();

    ui::Button* fav() const { return fav_; }
    ui::Button* right() const { return right_; }
    ui::Button* back() const { return back_; }

  private:
    KVScreenContext ctx_;
    Actions actions_;
    bool combined_ = false;
    std::shared_ptr<NavBarTitleView> titleView_;
    ui::Button *fav_ = nullptr, *right_ = nullptr, *back_ = nullptr;
};
