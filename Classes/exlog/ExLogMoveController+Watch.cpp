// The log as the watch finds it: the screen's session and the bridge that carries out the
// watch's requests.
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/ui/KVPickerSession.h"
#include "Platform/ui/NavigationController.h"

// Puts a silent log directly above the first screen of the stack and drops whatever was above that
// screen. An empty stack is left alone, since there is no first screen to keep.
void ExLogMoveController::showSilentOver(ui::NavigationController& nav,
                                         const KVScreenContext& context, double logKey,
                                         int32_t sdUid) {
    if (nav.viewControllers().empty()) return;
    nav.setNavigationBarHidden(false);
    auto screen = std::make_shared<ExLogMoveController>(context, logKey, 1, true, sdUid, "");
    // Set before the screen joins the stack, so it is already silent when it first appears.
    screen->setSilent(true);
    nav.setViewControllers({nav.viewControllers().front(), screen}, false);
}

// Built on first use and kept. The bridge works on this controller's own session and header, and
// its callbacks capture the controller, so it must not outlive it; owning it through watch_
// ensures that.
ExLogWatchBridge& ExLogMoveController::watch() {
    if (!watch_)
        watch_ = std::make_unique<ExLogWatchBridge>(
            ctx_, *session_, *header_,
            ExLogWatchBridge::Screen{
                .owner = this,
                .table = [this] { return tbl.get(); },
                .showMove = [this] { showMove(); },
                .performWith =
                    [this](const std::shared_ptr<WMove>& source) { performWith(source); },
                .startTimer =
                    [this](int slot, double at, bool stopwatch, ExLogWgtSetCell* cell) {
                        return timerBar_->startTimerInd(slot, at, stopwatch, cell);
                    },
                .showTimerLater = [this](int slot) { timerBar_->showTimerLater(slot); },
                .cancelPicking =
                    [this] {
                        // Requests can arrive while nothing is being picked, so cancelling is
                        // limited to an active picker.
                        if (picker_ && picker_->isActive()) pickerCancel();
                    },
                .unscroll = [this] { restoreOrigContentPos(); },
                .save = [this] { saveOrCancelAndUnscroll(); },
                .setsChanged =
                    [this] {
                        pane().showOrm();
                        enableScrollingIfNeeded();
                    }});
    return *watch_;
}

std::shared_ptr<CDay> ExLogMoveController::cday() const {
    return session_->cdayPtr();
}

int64_t ExLogMoveController::moveInd() const {
    return session_->moveInd();
}

int64_t ExLogMoveController::setInd() const {
    return session_->setInd();
}

bool ExLogMoveController::silent() const {
    return session_->silent;
}

// The flag lives in the session, where the workout time editor also reads it to dismiss the day's
// page without animation.
void ExLogMoveController::setSilent(bool silent) {
    session_->silent = silent;
}

void ExLogMoveController::loadDefValsToMoveInd(int64_t moveInd) {
    session_->loadDefValsToMoveInd(moveInd);
}
