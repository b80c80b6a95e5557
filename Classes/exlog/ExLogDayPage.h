#pragma once

#include <cstdint>
#include <string>

#include "Classes/context/KVScreenContext.h"

class ExLogPage;
class ExLogSession;
class KVMessageController;
class MessageController;
namespace ui {
class ViewController;
}

// The page of the day's log that the log screen's table button shows: its detail level switched
// in place (the preferences keep it), the workout's time following the clock, and a move chosen
// on it shown once the page has closed.
class ExLogDayPage {
  public:
    // What the page asks of its screen.
    struct Screen {
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    // The message id the page is made with.
    static constexpr std::int32_t kMessageIdn = -2;

    ExLogDayPage(const KVScreenContext& context, ExLogSession& session, Screen screen);

    // The day's log at a detail level: 1 the moves, 2 their sets as well.
    std::string html(int dtlLvl) const;
    // A link of the open page asks for its page drawn again or for the workout time editor.
    void needHtml(KVMessageController& dialog);
    // False for another dialog.
    bool didClose(KVMessageController& dialog);
    // The page, when it is what is presented over the log, shows the workout's time.
    void showWkTime(ui::ViewController* presented, double elapsed);

  private:
    void reload(MessageController& page, int dtlLvl);

    KVScreenContext ctx_;
    ExLogSession& session_;
    Screen screen_;
};
