#pragma once

#include <functional>

#include "Classes/services/KVServiceError.h"

// What the Under Armour client reports. Every operation is optional: one left empty is not
// sent, and where a report has a fallback the client sends that instead.
struct KVUnderArmourConnectionDelegate {
    // A sign-in's tokens arrived; falls back to hideActIndMsg.
    std::function<void()> uaConnected;
    // Sign-in, a token refresh or the profile failed, or the client was busy; after a failed
    // token request falls back to hideActIndMsg.
    std::function<void(const KVServiceError&)> uaConnectionFailed;
    std::function<void()> uaGotProfile;
    // A token refresh made on the way to an export or import brought new tokens: stored at once,
    // or the next start sends a refresh token the service has replaced.
    std::function<void()> uaAccessRenewed;
    // The last fallback: the application's activity indicator goes.
    std::function<void()> hideActIndMsg;
};
