#pragma once

// What the vendor's server screens hand each other: the sign-in, what it opens, the account.
struct ServerState {
    // What a successful sign-in opens: 0 backup, 1 restore, 2 the server account.
    int loginIntent = 0;
    // A new account was registered: the account screen confirms it once.
    bool needMsgSrvAccOK = false;
};
