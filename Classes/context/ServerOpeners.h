#pragma once

#include "Classes/context/ServerState.h"

class KVExportDelegate;
class KVMessageDelegate;
struct KVEmailSetup;
namespace ui {
class View;
class ViewController;
}  // namespace ui

// The screens of the vendor's server that other screens open.
class ServerOpeners {
  public:
    virtual ~ServerOpeners() = default;
    // What the server's screens hand each other. Other subsystems read it here; the server's own
    // screens write it through `serverSelection` (Classes/server/ServerSelection.h).
    virtual const ServerState& state() const = 0;
    virtual void showBackupToServerNow() = 0;
    virtual void showRestoreFromServerNow() = 0;
    virtual void showSrvAccNow() = 0;
    virtual void showBackupToServer() = 0;
    virtual void showRestoreFromServer() = 0;
    virtual void showSrvAcc() = 0;
    virtual void switchToBackupToServer() = 0;
    // The e-mail screen for a file that `exporter` writes when the user sends, presented over
    // `from`; `delegate` hears of its close. On a tablet it shows in the popover, pointing up at
    // `anchor` (the button that asked), else at the top middle.
    virtual void showEmailTheLog(ui::ViewController& from, const KVEmailSetup& setup,
                                 KVExportDelegate* exporter, KVMessageDelegate* delegate,
                                 ui::View* anchor) = 0;

  private:
    virtual ServerState& writableState() = 0;
    friend ServerState& serverSelection(ServerOpeners& openers);
};
