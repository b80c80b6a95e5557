#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/history/UserBasicStatsLogic.h"

void ExLogMoveController::askBasicStatsIfNeeded() {
    if (isWaitingForBasicStats_ || session_->silent) return;
    // The log's day itself: a later session of a day is dated an hour or more past midnight.
    const auto& move = session_->wmove();
    const double day = move && move->date != 0 ? WsUtils::dateRemoveTime(move->date) : 0;
    if (!UserBasicStatsLogic::isIncomplete(ctx_.data, day)) return;
    isWaitingForBasicStats_ = true;
    auto dialog = std::make_shared<UserBasicStatsController>(ctx_);
    dialog->setCanCancel(false);
    if (day != 0) dialog->setDtPerformed(day);
    presentMoveDialog(dialog);
}

bool ExLogMoveController::basicStatsDidClose(KVMessageController& dialog) {
    if (dynamic_cast<UserBasicStatsController*>(&dialog) == nullptr) return false;
    isWaitingForBasicStats_ = false;
    // Body weight and height are read from the data layer on each use: the shown moves'
    // statistics and the maximum's line take the new ones now.
    session_->calcStats();
    showOrm();
    return true;
}
