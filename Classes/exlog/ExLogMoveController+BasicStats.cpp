#include "Classes/context/HistoryOpeners.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMoveController.h"

void ExLogMoveController::askBasicStatsIfNeeded() {
    if (isWaitingForBasicStats_ || session_->silent) return;
    // The log's day itself: a later session of a day is dated an hour or more past midnight.
    const auto& move = session_->wmove();
    const double day = move && move->date != 0 ? WsUtils::dateRemoveTime(move->date) : 0;
    if (!ctx_.open.history.basicStatsIncomplete(day)) return;
    auto dialog = ctx_.open.history.makeBasicStatsDialog(day, false);
    if (!dialog) return;
    isWaitingForBasicStats_ = true;
    basicStatsDialog_ = dialog.get();
    presentMoveDialog(dialog);
}

bool ExLogMoveController::basicStatsDidClose(KVMessageController& dialog) {
    if (&dialog != basicStatsDialog_) return false;
    basicStatsDialog_ = nullptr;
    isWaitingForBasicStats_ = false;
    // Body weight and height are read from the data layer on each use: the shown moves'
    // statistics and the maximum's line take the new ones now.
    session_->calcStats();
    pane().showOrm();
    return true;
}
