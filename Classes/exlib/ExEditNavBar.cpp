/*
 * Sets up the editor's navigation bar and switches its buttons between browsing and typing. In
 * combined mode it takes over the Done and back buttons of the picker's bar and leaves their look
 * alone; otherwise it builds its own bar, whose right button has no title or action until
 * showTyping() is called. Taps go to the callbacks in `actions_`, which are looked up at the
 * moment of the tap. The handlers capture this object, so it must stay in place while the buttons
 * can fire.
 */
#include "Classes/exlib/ExEditNavBar.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"

namespace {

// The tag the back button carries while it reads Cancel.
constexpr int kTypingTag = 1;

}  // namespace

void ExEditNavBar::build(ui::NavigationItem& item, bool combined, int cmbInd) {
    combined_ = combined;
    if (combined) {
        titleView_ = ctx_.open.exlib.exPickNavigationItem(item, cmbInd, true);
        if (ui::View* right = titleView_ ? titleView_->rightView() : nullptr)
            if (auto* done = dynamic_cast<ui::Button*>(right->viewWithTag(2))) {
                // The picker's own handler has to go first, or one tap would run both.
                done->removeTarget(nullptr, ui::TouchUpInside);
                done->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.done(); });
            }
        // Back does what the editor's own back does: a name typed without Return is kept.
        back_ = titleView_ ? titleView_->backButton() : nullptr;
        if (back_) {
            back_->removeTarget(nullptr, ui::TouchUpInside);
            back_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.back(); });
        }
        return;
    }
    const auto& factory = ctx_.ui.controlFactory();
    // The holder is just wide enough: the favourites button takes 0 to 45, and the right one
    // starts at 50 and is 55 wide, ending at 105.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 105, 40});
    auto fav =
        factory.buttonBarRegWithTitle("", 0, 45, this, [this](ui::Control&) { actions_.fav(); });
    fav->setIdentifier("btnNavFav");
    auto rightButton = factory.buttonBarRegWithTitle("", 50, 55, nullptr, nullptr);
    rightButton->setIdentifier("btnNavRight");
    right->addSubview(fav);
    right->addSubview(rightButton);
    // Plain pointers: the holder view keeps the buttons. Both stay null in combined mode, which
    // the other methods check for.
    fav_ = fav.get();
    right_ = rightButton.get();
    titleView_ = ctx_.nav.navigationItem(item, fnd::localized("Exercise"), 28, 2, right);
    back_ = titleView_ ? titleView_->backButton() : nullptr;
}

// The back button's tag is the only record of the mode, so without a back button this is false.
bool ExEditNavBar::typing() const {
    return back_ && back_->tag() == kTypingTag;
}

void ExEditNavBar::showTyping(bool typing) {
    // The combined bar keeps the handlers that build() gave it.
    if (combined_) return;
    const auto& factory = ctx_.ui.controlFactory();
    if (right_) {
        // The right button changes between a minus picture and a word, so both are cleared first;
        // otherwise the picture would stay beside "OK".
        right_->setImage(nullptr, ui::StateNormal);
        right_->setTitle(std::nullopt, ui::StateNormal);
        right_->removeTarget(nullptr, ui::TouchUpInside);
        right_->setEnabled(true);
    }
    if (back_) back_->removeTarget(nullptr, ui::TouchUpInside);
    if (typing) {
        if (back_) {
            factory.initBtnBarReg(*back_);
            back_->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
            back_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.cancel(); });
            back_->setTag(kTypingTag);
        }
        if (right_) {
            factory.initBtnBarDone(*right_);
            right_->setTitle(fnd::localized("OK"), ui::StateNormal);
            right_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.ok(); });
        }
        if (fav_) fav_->setEnabled(false);
    } else {
        if (back_) {
            factory.initBtnBarBack(*back_);
            back_->setTitle(fnd::localized("tbBack"), ui::StateNormal);
            back_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.back(); });
            back_->setTag(0);
        }
        if (right_) {
            // Asked on each call, so a change in the picking state shows the next time the bar is
            // switched.
            if (ctx_.open.exlib.addingExToController()) {
                factory.initBtnBarDone(*right_);
                right_->setTitle(fnd::localized("Done"), ui::StateNormal);
                right_->addTarget(this, ui::TouchUpInside,
                                  [this](ui::Control&) { actions_.done(); });
            } else {
                factory.initBtnBarReg(*right_);
                factory.setBtnImgMinus(right_);
                right_->addTarget(this, ui::TouchUpInside,
                                  [this](ui::Control&) { actions_.remove(); });
            }
        }
        if (fav_) fav_->setEnabled(true);
    }
    // "Abbrechen" and "OK" take the room their words need once set.
    if (titleView_) titleView_->fitButtonsToTitles();
}

void ExEditNavBar::showFav(const std::string& picture) {
    if (fav_) fav_->setImage(KVImages::named(picture), ui::StateNormal);
}

void ExEditNavBar::enableRight() {
    if (right_) right_->setEnabled(true);
}
