/*
 * Passes the shared life-cycle steps of screens on to the navigation, data and interface services
 * of the context each screen keeps. On appearing, the badge comes first, then the restore ends,
 * and saving is last.
 */
#include "Classes/ui/KVScreen.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"

KVScreen::KVScreen(const KVScreenContext& context) : ctx_(context) {}

KVScreen::KVScreen(std::string layoutName, const KVScreenContext& context)
    : ui::ViewController(std::move(layoutName)), ctx_(context) {}

unsigned KVScreen::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientations();
}

void KVScreen::screenDidAppear(bool showFileNum) {
    // False hides nothing: a badge already up stays until showFileBadge(false) or
    // screenWillDisappear().
    if (showFileNum) showFileBadge();
    endRestore();
    saveScreenState();
}

void KVScreen::showFileBadge(bool shown) {
    if (shown)
        ctx_.nav.showFileNum();
    else
        ctx_.nav.hideFileNum();
}

void KVScreen::endRestore() {
    ctx_.nav.setRestoringGUI(false);
}

void KVScreen::saveScreenState() {
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

void KVScreen::screenWillDisappear() {
    ctx_.nav.hideFileNum();
}

void KVScreen::fixNavItemSize() {
    ctx_.nav.fixSizeNavItem(navigationItem());
}
