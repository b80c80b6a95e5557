/*
 * Passes the closing of sheets and dialogs on to the part of the application that deals with the
 * choice. Sheets are told apart by their tag, dialogs by their class, and for dialogs a result of
 * 0 is the one that leads to an action.
 */
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/server/LogSignInController.h"
#include "Classes/server/ServerScreenOpeners.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "MyApp/MyAppSheetTag.h"

// A sheet whose tag has no case here closes without effect, so a new kind of sheet needs its tag
// added.
void MyApp::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    switch (sheet.tag()) {
        case KVUserFiles::kFileMenuWithFriend:
        case KVUserFiles::kFileMenu:
        case KVUserFiles::kCopyToMenu:
            fileSheetDidDismiss(sheet, buttonIndex);
            break;
        case kIncomingDataFile:
        case kIncomingRoutineFile:
            incomingSheetDidDismiss(sheet, buttonIndex);
            break;
        default:
            break;
    }
}

void MyApp::kvMessageDidClose(KVMessageController& dialog) {
    const int result = dialog.messageResult();
    if (auto* options = dynamic_cast<ExLogOptionsController*>(&dialog); options && result == 0) {
        // Without a current exercise or routine the chosen day opens in the day editor.
        if (!exlibOpeners_->state().exercise && !routinesOpeners_->state().workout)
            historyOpeners_->showWkLogEdit(options->tmLog());
        else
            exlogOpeners_->addExLogMoveForDate(options->tmLog(), options->sdUid());
    }
    if (dynamic_cast<LogSignInController*>(&dialog) != nullptr) {
        // Any result other than 0 turns the automatic sign-in off again.
        serverOpeners_->setAutoLogin(result == 0);
        if (result == 0) {
            // The top screen leaves without animation before signedIn runs, so whatever that opens
            // starts from the stack beneath.
            if (auto* stack = activeStack()) stack->popViewController(false);
            serverOpeners_->signedIn();
        }
    }
    // A monitor picked from the top bar's menu: the menu comes back.
    if (dynamic_cast<HrSelectController*>(&dialog) != nullptr && result == 0) showTopMenuDelayed();
    // Reached for each closed dialog, whatever its class or result.
    dismissPopover(true);
}
