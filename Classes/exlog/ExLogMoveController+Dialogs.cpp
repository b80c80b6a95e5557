#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/ui/KVMessageController.h"
#include "Platform/ui/PopoverController.h"

// Every dialog the log opens reports here once it has closed; each kind of dialog is asked in
// turn whether the dialog is its own. The tablet popover that showed it goes in any case.
void ExLogMoveController::kvMessageDidClose(KVMessageController& dialog) {
    // The workout time editor also reports a stopped clock while it stays open.
    if (wkTimeDidClose(dialog)) return;
    // The circuit timer hands back its times while it stays open.
    if (circuitDidClose(dialog)) return;
    if (popover_ && popover_->contentViewController() == &dialog) dropMoveDialogPopover();
    if (answerDidClose(dialog)) return;
    if (basicStats_->didClose(dialog)) return;
    if (dayPage_->didClose(dialog)) return;
    if (moveDialogDidClose(dialog)) return;
    if (setDialogs_ && setDialogs_->didClose(dialog)) return;
}
