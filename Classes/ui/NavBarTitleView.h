#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/graphics/Font.h"
#include "Platform/ui/View.h"

namespace ui {
class Button;
}

// What the navigation bar shows in place of a screen's title: the back button, the name button
// (the title, or a running timer) and an optional view on the right.
class NavBarTitleView : public ui::View {
  public:
    NavBarTitleView(const gfx::Rect& frame, std::shared_ptr<ui::Button> backButton,
                    std::shared_ptr<ui::Button> nameButton, std::shared_ptr<ui::View> rightView);

    ui::Button* backButton() const { return backButton_.get(); }
    ui::Button* nameButton() const { return nameButton_.get(); }
    ui::View* rightView() const { return rightView_.get(); }
    std::int32_t helpTopic() const { return helpTopic_; }
    void setHelpTopic(std::int32_t topic) { helpTopic_ = topic; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // 0: the name button shows the title; else the slot + 1 of the timer it shows.
    std::int32_t showingTimer() const { return showingTimer_; }
    void setShowingTimer(std::int32_t timer) { showingTimer_ = timer; }
    // The name button showing a timer's clock takes the room to hold it on one line at the
    // readable size beside its picture, from the back button and the right view, each down to
    // what its own words or pictures need; where they hold too little, the picture goes.
    void fitTheClock();
    // Widens the back button and the right view's buttons whose titles do not fit even shrunk
    // ("Bearbeiten" in a 45-point Edit), keeping the right view's right edge; the name button
    // gives up the room. Buttons only grow: a shorter title later keeps the width. A name button
    // then too narrow for the words of its title at the readable size takes the room it lacks
    // from the back button and the right view's segments and buttons, each down to what its own
    // words or pictures need. Where the name button has room beyond its title on one line at
    // full size (a tablet's bar), the back button and the right view's buttons take what they
    // need to draw their titles at full size rather than shrunk, the right view's pictures giving
    // up width to its titles too. A name still drawn shrunk takes what the right view's buttons
    // hold beyond their titles, so the screen's title reads at full size where the bar has the
    // room. Then the bar's titles are drawn at one size: the smallest any of them shrinks to, the
    // name keeping its full size where it has it.
    void fitButtonsToTitles();
    // Whether the name button holds every word of its title whole, in at most two lines, at the
    // readable size its title shrinks to.
    bool nameFits() const;
    // The screen shows its name whole right below the bar (a header's title): a name the bar
    // cannot hold whole, now or after the bar is resized, is left out of the bar rather than cut
    // (the name button shows the timers' clock) and the bar's buttons take its room.
    void setNameShownBelow(bool shown);
    void setFrame(const gfx::Rect& frame) override;
    // Fits the bar that holds the button again after its title changed (an edit bar's back
    // button reading "Cancel", its Edit button reading "Save"); nothing for a button of no bar.
    static void refitBarOf(ui::View& button);

  private:
    // Grows the right view's buttons to the width `need` answers, by `most` at the most.
    void growRightView(const std::function<double(const ui::Button&)>& need, double most);
    void makeRoomForTheNamesWords();
    // Narrows the right view's views from the first, each down to the width `least` answers,
    // until `lacking` is found; the name button takes the room.
    void takeFromRightView(double lacking, const std::function<double(const ui::View&)>& least);
    // A back button drawn shrunk takes the room to draw its title at full size from the right
    // view's segments, where they hold room for it and for the name's title at full size.
    void makeRoomForTheBackTitle();
    // The back button widens by `points` into the name button, whose left edge moves with it.
    void moveNameEdgeToBack(double points);
    void shareTheRoomToSpare();
    // The right view's buttons that show only a picture give up width, down to the picture and
    // a finger's touch, to its titled buttons drawn shrunk ("Bearbeiten" beside two pictures).
    void givePicturesRoomToTitles();
    // A name too narrow for its title at full size takes the room it lacks from the right view's
    // titled buttons, down to what their titles need at the size the bar's buttons are drawn at
    // already; nothing where they hold too little.
    void giveTheNameItsFullSize();
    // Whether the name button shows the screen's title at the size it was made with.
    bool nameAtFullSize() const;
    void leaveOutANameThatDoesNotFit();
    // The bar's buttons that show a title (the name button only while it shows the screen's).
    std::vector<std::shared_ptr<ui::Button>> titledButtons() const;
    // Gives the titled buttons the fonts they were made with back, so that each fits anew.
    void restoreTitleFonts();
    // Draws every title at the size the smallest is drawn at, where it fits on one line at it.
    void drawTitlesAtOneSize();

    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> nameButton_;
    std::shared_ptr<ui::View> rightView_;
    std::int32_t helpTopic_ = 0;
    std::string title_;
    std::int32_t showingTimer_ = 0;
    bool nameShownBelow_ = false;
    bool nameLeftOut_ = false;
    // The titled buttons' fonts as made, before their titles were drawn at one size.
    std::vector<std::pair<std::weak_ptr<ui::Button>, gfx::Font>> madeFonts_;
};
