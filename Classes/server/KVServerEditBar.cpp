/*
 * Relabels both bar buttons from the one flag, so that the back and the right button change mode
 * together.
 */
#include "Classes/server/KVServerEditBar.h"

#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"

void KVServerEditBar::show(const KVControlFactory& factory, NavBarTitleView* titleView,
                           ui::Button& editSave, bool editing, bool enabled) {
    // Without a title view or back button the right button is still updated.
    if (auto* back = titleView != nullptr ? titleView->backButton() : nullptr) {
        if (editing)
            factory.initBtnBarReg(*back);
        else
            factory.initBtnBarBack(*back);
        back->setTitle(fnd::localized(editing ? "tbCancel" : "tbBack"), ui::StateNormal);
        // Comes after setTitle, because the fit goes by the new text.
        titleView->fitButtonsToTitles();
    }
    editSave.setTitle(fnd::localized(editing ? "tbSave" : "tbEdit"), ui::StateNormal);
    editSave.setEnabled(enabled);
}
