#pragma once

#include <string>

#include "Platform/foundation/Bundle.h"

// The log screen's text of a localisation key.
inline std::string exLogText(const std::string& key) {
    return fnd::Bundle::main().localizedString(key);
}
