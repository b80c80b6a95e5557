#include "Classes/exlog/ExLogBasicStatsPrompt.h"

#include "Classes/context/HistoryOpeners.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/ui/KVMessageController.h"

ExLogBasicStatsPrompt::ExLogBasicStatsPrompt(const KVScreenContext& context, ExLogSession& session,
                                             Screen screen)
    : ctx_(context), session_(session), screen_(std::move(screen)) {}

void ExLogBasicStatsPrompt::askIfNeeded() {
    if (isWaiting() || session_.silent) return;
    // The log's day itself: a later session of a day is dated an hour or more past midnight.
    const auto& move = session_.wmove();
    const double day = move && move->date != 0 ? WsUtils::dateRemoveTime(move->date) : 0;
    if (!ctx_.open.history.basicStatsIncomplete(day)) return;
    auto dialog = ctx_.open.history.makeBasicStatsDialog(day, false);
    if (!dialog) return;
    dialog_ = dialog.get();
    screen_.page->moveDialogs().present(dialog);
}

bool ExLogBasicStatsPrompt::didClose(KVMessageController& dialog) {
    if (&dialog != dialog_) return false;
    dialog_ = nullptr;
    // Body weight and height are read from the data layer on each use: the shown moves'
    // statistics and the session's calories take the new ones now.
    session_.reckonWithNewBodyData();
    screen_.page->pane().showOrm();
    return true;
}
