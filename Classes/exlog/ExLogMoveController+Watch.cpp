#include "Classes/exlog/ExLogMoveController.h"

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

// The session fills a move it performs with its defaults; the watch's copy of planned sets joins
// with the watch's set requests.
void ExLogMoveController::setPerformed(bool performed, const std::shared_ptr<WMove>&) {
    session_->setPerformed(performed);
}

void ExLogMoveController::loadDefValsToMoveInd(int64_t moveInd) {
    session_->loadDefValsToMoveInd(moveInd);
}
