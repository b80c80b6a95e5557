#pragma once

#include <nlohmann/json.hpp>

#include "Classes/sensors/KVWatchContext.h"
#include "Classes/sensors/KVWatchMessages.h"

// What the watch link asks of the application, on the main thread: the texts of the context,
// the screen on top, and carrying out a watch command the link decided on.
class KVWatchLinkHost {
  public:
    virtual ~KVWatchLinkHost() = default;
    virtual KVWatchContext::Texts watchContextTexts() = 0;
    virtual KVWatchMessages::Top watchTop() = 0;
    // Every decision but Nothing and Resend, with the message it came from.
    virtual void watchApply(const KVWatchMessages::Decision& decision,
                            const nlohmann::json& message) = 0;
};
