// The workout time editor of the log: opened from the day's page, its times taken over while the
// workout clock is stopped.
#include "Classes/context/KVUiServices.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/WkTimeEditController.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"

namespace {

// The day's page waits this long before the editor replaces it.
constexpr double kExLogWkTimeOpenDelay = 0.2;

}  // namespace

void ExLogMoveController::editWkTime() {
    auto dialog = std::make_shared<WkTimeEditController>(ctx_, session_->dtPerformed(),
                                                         session_->tmWkStart, session_->tmWkEnd);
    presentMoveDialog(dialog);
}

void ExLogMoveController::editWkTimeTimerAction() {
    // The page was presented by the screen's navigation stack.
    ui::ViewController* page = presentedViewController();
    if (!page && navigationController()) page = navigationController()->presentedViewController();
    if (!page) return;
    ctx_.ui.dismissPresentedViewController(*page, !session_->silent, [this, alive = life_.token()] {
        if (!alive.expired()) editWkTime();
    });
}

void ExLogMoveController::editWkTimeLater() {
    fnd::mainLoop().performAfter(
        kExLogWkTimeOpenDelay, [this] { editWkTimeTimerAction(); }, life_.token());
}

bool ExLogMoveController::wkTimeDidClose(KVMessageController& dialog) {
    auto* editor = dynamic_cast<WkTimeEditController*>(&dialog);
    if (!editor) return false;
    if (!editor->isOpen()) moveDialogs_->dropPopoverOf(dialog);
    session_->takeWkTimes(editor->wkStart(), editor->wkEnd());
    // Also after the clock was started in the editor: the header shows it running.
    header_->showWorkout();
    return true;
}
