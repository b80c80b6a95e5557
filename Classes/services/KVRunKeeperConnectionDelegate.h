#pragma once

#include <functional>

#include "Classes/services/KVServiceError.h"

// What the RunKeeper client reports. Every operation is optional: one left empty is not sent.
struct KVRunKeeperConnectionDelegate {
    std::function<void()> rkConnected;
    std::function<void(const KVServiceError&)> rkConnectionFailed;
    std::function<void()> rkGotUserId;
    std::function<void()> rkGotProfile;
};
