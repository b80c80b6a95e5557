// The page of the day's log that the table button shows: its detail level switched in place,
// a move chosen on it shown once the page has closed.
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogLinks.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/ui/MessageController.h"
#include "Platform/ui/WebView.h"

std::string ExLogMoveController::dayPageHtml(int dtlLvl) {
    std::string html;
    html.reserve(1024);
    // Only a day that is an ELDay has a log to render; otherwise the text stays empty.
    if (auto day = std::dynamic_pointer_cast<ELDay>(session_->cdayPtr()))
        ctx_.open.history.makeWkDayLogHtml(html, true, true, 1, 1, {day}, dtlLvl, false, true);
    return html;
}

void ExLogMoveController::kvMessageNeedHtml(KVMessageController& dialog) {
    auto* page = dynamic_cast<MessageController*>(&dialog);
    // Other dialogs with the same delegate arrive here as well; only the day's page, and only with
    // a link that was tapped, is handled.
    if (!page || page->messageIdn() != kDayPageIdn || !page->endLink()) return;
    const auto link = ExLogLinks::dayReload(*page->endLink());
    if (link.kind == ExLogLinks::Day::Kind::DetailLevel)
        dayPageReload(*page, static_cast<int>(link.number));
    else if (link.kind == ExLogLinks::Day::Kind::WorkoutTime)
        editWkTimeLater();
}

void ExLogMoveController::dayPageReload(MessageController& page, int dtlLvl) {
    // Only whether the level is above 1 is remembered: level 1 stores false, levels 2 and 3 store
    // true.
    ctx_.data.prefsRef().wkHistDayMore = dtlLvl > 1;
    ctx_.data.prefsSave();
    // The page's own text is replaced even when it has no web view yet, so a view built from it
    // later does not show the old level.
    page.msgHtml = dayPageHtml(dtlLvl);
    if (page.webView()) page.webView()->loadHTMLString(*page.msgHtml, page.baseURL);
}

void ExLogMoveController::dayPageShowWkTime(double elapsed) {
    auto* page = dynamic_cast<MessageController*>(timerBar_->presentedOverLog());
    auto* web = page ? page->webView() : nullptr;
    // The time is written into the loaded document, so a page that is still loading is passed
    // over. Replacing one element keeps the rest of the page as it stands, without a reload.
    if (!web || web->isLoading() || !page->loaded()) return;
    web->setInnerHTMLById(
        "lnkWkTime",
        formatText("%@ (%@ - %@)...", {WsUtils::strHMSOfSeconds(elapsed, false, true, false),
                                       ExLogTableHeader::timeText(session_->tmWkStart),
                                       ExLogTableHeader::timeText(session_->tmWkEnd)}));
}

bool ExLogMoveController::dayPageDidClose(KVMessageController& dialog) {
    auto* page = dynamic_cast<MessageController*>(&dialog);
    // The result says whether the dialog was the day's page, not whether a move was chosen: false
    // lets the other handlers try it.
    if (!page || page->messageIdn() != kDayPageIdn) return false;
    if (!page->endLink()) return true;
    const auto link = ExLogLinks::dayEnd(*page->endLink());
    if (link.kind != ExLogLinks::Day::Kind::GotoMove) return true;
    const int64_t i = link.number;
    // With 5 moves and move 2 shown, links to 0, 1, 3 and 4 go on; 2, 5 and -1 change nothing.
    if (i < 0 || i >= session_->moveCount() || i == session_->moveInd()) return true;
    // Open editing belongs to the shown move, so it is finished before the session changes its
    // index.
    saveOrCancelAndUnscroll();
    session_->doGotoMove(i);
    showMove();
    return true;
}
