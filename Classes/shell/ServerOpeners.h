#pragma once

// The screens of the vendor's server that other screens open.
class ServerOpeners {
  public:
    virtual ~ServerOpeners() = default;
    virtual void showBackupToServerNow() = 0;
    virtual void showRestoreFromServerNow() = 0;
    virtual void showSrvAccNow() = 0;
    virtual void showBackupToServer() = 0;
    virtual void showRestoreFromServer() = 0;
    virtual void showSrvAcc() = 0;
    virtual void switchToBackupToServer() = 0;
};
