/*
 * Looks up the two buttons of a title view once, in tie, and restyles them in show whenever the
 * list changes between browsing and editing. The pointers kept are not owned, so the title view
 * must outlive the calls to show. A button that was not found is skipped, which makes show
 * harmless before tie.
 */
#include "Classes/routines/FavEditSaveBar.h"

#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"

void FavEditSaveBar::tie(NavBarTitleView& titleView, const void* owner,
                         std::function<void()> editSave) {
    titleView_ = &titleView;
    back_ = titleView.backButton();
    // Cleared first, so that a failed lookup below leaves null and not the button of a bar tied
    // earlier.
    editSave_ = nullptr;
    auto* right = titleView.rightView();
    if (!right) return;
    editSave_ = dynamic_cast<ui::Button*>(right->viewWithTag(2));
    if (!editSave_) return;
    editSave_->removeTarget(nullptr, ui::TouchUpInside);
    editSave_->addTarget(owner, ui::TouchUpInside,
                         [editSave = std::move(editSave)](ui::Control&) { editSave(); });
    KVControlFactory::buttonSetIm(*editSave_, nullptr, nullptr, nullptr);
}

void FavEditSaveBar::show(const KVControlFactory& factory, bool editing,
                          const std::string& editSaveTitle, const std::string& backTitle) const {
    if (editSave_) {
        editing ? factory.initBtnBarDone(*editSave_) : factory.initBtnBarReg(*editSave_);
        KVControlFactory::button(*editSave_, editSaveTitle);
    }
    if (back_) {
        editing ? factory.initBtnBarReg(*back_) : factory.initBtnBarBack(*back_);
        KVControlFactory::button(*back_, backTitle);
    }
    // Both titles set: the bar shares its room out again.
    if (editSave_ && titleView_) titleView_->fitButtonsToTitles();
}
