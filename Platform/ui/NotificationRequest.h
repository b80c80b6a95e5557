#pragma once

#include <map>
#include <optional>
#include <string>

#include "Platform/foundation/DateComponents.h"

namespace ui {

// One notification of the newer interface: what it shows and sounds, and when (a calendar
// trigger, to the second, in the current calendar).
struct NotificationRequest {
    std::string identifier;
    std::string body;
    // A sound file of the bundle; none: silent.
    std::optional<std::string> soundName;
    std::map<std::string, std::string> userInfo;
    fnd::DateComponents trigger;
    bool repeats = false;
};

}  // namespace ui
