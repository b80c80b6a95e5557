#pragma once

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/ServerOpeners.h"

class KVOpenerHost;

// Opens the vendor's server screens for the other screens: backup, restore and the account,
// behind the sign-in unless the file signs in by itself, and the log's e-mail screen.
class ServerScreenOpeners final : public ServerOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    // `signInDelegate` hears the sign-in screen's close and opens what it was for.
    ServerScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                        KVMessageDelegate* signInDelegate);

    const ServerState& state() const override { return state_; }

    void showBackupToServerNow() override;
    void showRestoreFromServerNow() override;
    void showSrvAccNow() override;
    void showBackupToServer() override;
    void showRestoreFromServer() override;
    void showSrvAcc() override;
    void switchToBackupToServer() override;
    // After a successful sign-in: what it was asked for opens; the new account's message is kept
    // only for the account screen.
    void signedIn();
    // Whether the file signs in by itself from now on, as the sign-in screen closed; saved.
    void setAutoLogin(bool on);
    void showEmailTheLog(ui::ViewController& from, const KVEmailSetup& setup,
                         KVExportDelegate* exporter, KVMessageDelegate* delegate,
                         ui::View* anchor) override;

  private:
    ServerState& writableState() override { return state_; }
    // What a successful sign-in opens.
    enum LoginIntent { kBackup = 0, kRestore = 1, kAccount = 2 };
    // Opens the screen at once when the file keeps a server login and signs in by itself, else
    // the sign-in screen.
    void signInGate(LoginIntent intent);

    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
    KVMessageDelegate* signInDelegate_;
    ServerState state_;
};
