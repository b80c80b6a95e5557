#include "Classes/exlog/ExLogMoveController.h"

#include "Platform/ui/NavigationController.h"

void ExLogMoveController::showSilentOver(ui::NavigationController& nav,
                                         const KVScreenContext& context, double logKey,
                                         int32_t sdUid) {
    if (nav.viewControllers().empty()) return;
    nav.setNavigationBarHidden(false);
    auto screen = std::make_shared<ExLogMoveController>(context, logKey, 1, true, sdUid, "");
    screen->setSilent(true);
    nav.setViewControllers({nav.viewControllers().front(), screen}, false);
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

void ExLogMoveController::setSilent(bool silent) {
    session_->silent = silent;
}

void ExLogMoveController::doGotoMove(int64_t moveInd) {
    session_->doGotoMove(moveInd);
}

void ExLogMoveController::setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom) {
    auto& s = *session_;
    s.viewWidth = isViewLoaded() ? view().bounds().width : s.viewWidth;
    s.setPerformed(performed, copyFrom);
    if (isViewLoaded()) showMove();
}

void ExLogMoveController::loadDefValsToMoveInd(int64_t moveInd) {
    session_->loadDefValsToMoveInd(moveInd);
}
