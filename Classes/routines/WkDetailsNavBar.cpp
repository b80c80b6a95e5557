/*
 * Creates the routine screen's bar buttons and keeps their look in step with the rules. Both
 * methods ask the logic for a fresh WkBarButtons value: build decides from it which buttons exist,
 * where they sit and what a tap calls, while show only restyles the buttons that build left
 * behind. A change in which buttons exist or where they sit therefore needs build again, and show
 * before build finds null pointers and does nothing.
 */
#include "Classes/routines/WkDetailsNavBar.h"

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"

void WkDetailsNavBar::build(ui::NavigationItem& item) {
    const WkBarButtons b = logic_.barButtons();
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    rightView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, b.rightWidth, 40});
    btnFav =
        factory.buttonBarRegWithTitle("", 0, 50, this, [this](ui::Control&) { actions_.fav(); });
    btnFav->setIdentifier("btnFav");
    rightView_->addSubview(btnFav);
    // Cleared first, so that a second build whose rules leave a button out does not keep the
    // earlier one for show and the accessors.
    btnCopyDelete.reset();
    btnEditSave.reset();
    if (b.hasCopyDelete) {
        // guestCopy is captured by value, so the route of a tap stays fixed until the next build.
        btnCopyDelete = factory.buttonBarRegWithTitle("", b.copyDeleteX, 50, this,
                                                      [this, guest = b.guestCopy](ui::Control&) {
                                                          if (guest)
                                                              actions_.guestCopy();
                                                          else
                                                              actions_.copyDelete();
                                                      });
        btnCopyDelete->setIdentifier("btnCopyDelete");
        rightView_->addSubview(btnCopyDelete);
    }
    if (b.hasEditSave) {
        btnEditSave = factory.buttonBarRegWithTitle("", b.editSaveX, 50, this,
                                                    [this](ui::Control&) { actions_.editSave(); });
        btnEditSave->setIdentifier("btnEditSave");
        rightView_->addSubview(btnEditSave);
    }
    titleView_ = ctx_.nav.navigationItem(item, fnd::localized("Routine"), 12, 2, rightView_);
    // The routine's name heads the page below: where the bar's buttons leave no room for
    // "Trainingsplan" whole, the bar leaves it out rather than cut it.
    if (titleView_) titleView_->setNameShownBelow(true);
    // Second on the stack the back button goes home; only a real back reads Cancel while editing.
    if (auto* back = titleView_ ? titleView_->backButton() : nullptr)
        backIsHome_ = back->currentTitle() == fnd::localized("hmHome");
    // Comes last because show reads backIsHome_ and fills in the empty titles the buttons were
    // made with.
    show();
}

void WkDetailsNavBar::show() {
    const WkBarButtons b = logic_.barButtons();
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    if (btnFav) {
        auto star = KVImages::named(b.favPicture);
        KVControlFactory::buttonSetIm(*btnFav, star, star, star);
        btnFav->setEnabled(b.favEnabled);
    }
    // A button that goes home keeps its title in both modes.
    if (auto* back = titleView_ ? titleView_->backButton() : nullptr; back && !backIsHome_)
        KVControlFactory::button(*back, fnd::localized(b.backTitle));
    if (btnEditSave) {
        if (b.editing)
            factory.initBtnBarDone(*btnEditSave);
        else
            factory.initBtnBarReg(*btnEditSave);
        KVControlFactory::button(*btnEditSave, fnd::localized(b.editSaveTitle));
    }
    if (btnCopyDelete) {
        // One button object swaps between sign and text as editing turns on and off, so each
        // branch removes what the other set: the title goes before the minus sign, the pictures go
        // before the copy title. A guest copy keeps its text even while editing.
        if (b.editing && !b.guestCopy) {
            KVControlFactory::button(*btnCopyDelete, std::string());
            factory.setBtnImgMinus(btnCopyDelete.get());
        } else {
            KVControlFactory::buttonSetIm(*btnCopyDelete, nullptr, nullptr, nullptr);
            KVControlFactory::button(*btnCopyDelete, fnd::localized("tbCopy"));
            btnCopyDelete->titleLabel().setFont(gfx::Font::boldSystem(12));
        }
        btnCopyDelete->setEnabled(b.copyDeleteEnabled);
    }
    // Must follow the title changes above, since the fit depends on them.
    if (titleView_) titleView_->fitButtonsToTitles();
}
