#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/services/KVServiceError.h"

class WMove;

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
    // An import ended: the moves sorted by start, or the error that ended it (no moves then).
    // Without it a failure goes to uaConnectionFailed, then to hideActIndMsg.
    std::function<void(const std::vector<std::shared_ptr<WMove>>& moves,
                       const std::optional<KVServiceError>& error)>
        uaGotWorkouts;
    // An export ended: no error when every workout was posted; an error whose `success` is a
    // text when some were. Falls back to uaSaved, then uaSuccess (a finished export) or to
    // uaConnectionFailed (a failed deletion step), then hideActIndMsg.
    std::function<void(const std::optional<KVServiceError>& error)> uaSavedWorkoutsWithError;
    std::function<void()> uaSaved;
    std::function<void()> uaSuccess;
    // The last fallback: the application's activity indicator goes.
    std::function<void()> hideActIndMsg;
};
