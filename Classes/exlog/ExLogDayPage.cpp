/*
 * Draws the day's log as a web page inside a message dialog and answers the links tapped on it. A
 * link either redraws the page at another detail level, opens the workout time editor, or closes
 * the page and leads to a move. The clock's time is patched into the loaded page without drawing
 * it again.
 */
#include "Classes/exlog/ExLogDayPage.h"

#include <memory>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogHeaderTyping.h"
#include "Classes/exlog/ExLogLinks.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/ui/MessageController.h"
#include "Platform/ui/WebView.h"

ExLogDayPage::ExLogDayPage(const KVScreenContext& context, ExLogSession& session, Screen screen)
    : ctx_(context), session_(session), screen_(std::move(screen)) {}

std::string ExLogDayPage::html(int dtlLvl) const {
    std::string html;
    html.reserve(1024);
    // Without a logged day the text stays empty.
    if (auto day = session_.position().elDayShared())
        ctx_.open.history.makeWkDayLogHtml(html, true, true, 1, 1, {day}, dtlLvl, false, true);
    return html;
}

void ExLogDayPage::needHtml(KVMessageController& dialog) {
    auto* page = dynamic_cast<MessageController*>(&dialog);
    // The same dialog class can carry other messages, so the id decides whether this one is the
    // day's page.
    if (!page || page->messageIdn() != kMessageIdn || !page->endLink()) return;
    const auto link = ExLogLinks::dayReload(*page->endLink());
    if (link.kind == ExLogLinks::Day::Kind::DetailLevel)
        reload(*page, static_cast<int>(link.number));
    else if (link.kind == ExLogLinks::Day::Kind::WorkoutTime)
        screen_.page->headerTyping().editWkTimeLater();
}

void ExLogDayPage::reload(MessageController& page, int dtlLvl) {
    // Level 2 or more is kept as detailed and level 1 as not.
    ctx_.open.history.setDayDetailed(dtlLvl > 1);
    ctx_.data.prefsSave();
    // The text is stored on the page first, so it is up to date even when there is no web view yet
    // to load it into.
    page.msgHtml = html(dtlLvl);
    if (page.webView()) page.webView()->loadHTMLString(*page.msgHtml, page.baseURL);
}

void ExLogDayPage::showWkTime(ui::ViewController* presented, double elapsed) {
    auto* page = dynamic_cast<MessageController*>(presented);
    auto* web = page ? page->webView() : nullptr;
    // The element to patch exists only once the page has loaded; until then the call does nothing.
    if (!web || web->isLoading() || !page->loaded()) return;
    web->setInnerHTMLById(
        "lnkWkTime",
        formatText("%@ (%@ - %@)...", {WsUtils::strClockOfSeconds(elapsed),
                                       ExLogTableHeader::timeText(session_.wkHeader().tmStart),
                                       ExLogTableHeader::timeText(session_.wkHeader().tmEnd)}));
}

bool ExLogDayPage::didClose(KVMessageController& dialog) {
    auto* page = dynamic_cast<MessageController*>(&dialog);
    if (!page || page->messageIdn() != kMessageIdn) return false;
    // True means the dialog was this page, even when closing it leads nowhere.
    if (!page->endLink()) return true;
    const auto link = ExLogLinks::dayEnd(*page->endLink());
    if (link.kind != ExLogLinks::Day::Kind::GotoMove) return true;
    const int64_t i = link.number;
    // The index comes from a link, so it is checked against the moves as they are now. The move
    // already shown needs no change.
    if (i < 0 || i >= session_.moveCount() || i == session_.moveInd()) return true;
    // Edits belong to the move still shown, so they are saved before the session moves on; the new
    // move is drawn last.
    screen_.page->saveEdits();
    session_.doGotoMove(i);
    screen_.page->showMove();
    return true;
}
