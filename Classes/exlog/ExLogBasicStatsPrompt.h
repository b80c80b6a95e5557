#pragma once

#include <memory>

#include "Classes/context/KVScreenContext.h"

class ExLogPage;
class ExLogSession;
class KVMessageController;

// Asks for the person's basic data (age, gender, body weight and height) when the log appears
// without them for its day, in a dialog that cannot be cancelled.
class ExLogBasicStatsPrompt {
  public:
    // What the prompt asks of its screen.
    struct Screen {
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };

    ExLogBasicStatsPrompt(const KVScreenContext& context, ExLogSession& session, Screen screen);

    // Unless silent or already asking: when no body weight or no height is recorded up to the
    // log's day, or the profile lacks age or gender, the dialog for that day.
    void askIfNeeded();
    // False for another dialog.
    bool didClose(KVMessageController& dialog);
    // The dialog is open.
    bool isWaiting() const { return dialog_ != nullptr; }

  private:
    KVScreenContext ctx_;
    ExLogSession& session_;
    Screen screen_;
    // Told apart by pointer when it closes; not owned.
    const KVMessageController* dialog_ = nullptr;
};
