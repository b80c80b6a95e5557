#include "Classes/exlog/ExLogMoveController.h"

// Every dialog the log opens reports here once it has closed; each kind of dialog is asked in
// turn whether the dialog is its own.
void ExLogMoveController::kvMessageDidClose(KVMessageController& dialog) {
    if (answerDidClose(dialog)) return;
    if (moveDialogDidClose(dialog)) return;
    if (setDialogDidClose(dialog)) return;
}
