#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Classes/entities/KVTimeBounds.h"
#include "Classes/services/KVServiceError.h"

class ELDay;

// What the RunKeeper client reports. Every operation is optional: one left empty is not sent,
// and where a report has a fallback the client sends that instead.
struct KVRunKeeperConnectionDelegate {
    std::function<void()> rkConnected;
    std::function<void(const KVServiceError&)> rkConnectionFailed;
    std::function<void()> rkGotUserId;
    std::function<void()> rkGotProfile;
    // An import ended: its sessions (possibly none) and the period.
    std::function<void(const std::vector<std::shared_ptr<ELDay>>& sessions,
                       const KVTimeBounds& period)>
        rkGotWorkouts;
    // An export ended (success: some post went through; the error of the last post that failed
    // finally), or an export's deletion step or an import failed (NO and the error). Falls back
    // to rkSaved, then rkSuccess for a finished export, to rkConnectionFailed for a failure.
    std::function<void(bool success, const std::optional<KVServiceError>& error)> rkSavedWorkoutsOK;
    // An import failed finally: nothing of it is delivered. Falls back to rkSavedWorkoutsOK (NO
    // and the error).
    std::function<void(const KVServiceError&)> rkImportFailed;
    std::function<void()> rkSaved;
    std::function<void()> rkSuccess;
};
