#pragma once

#include "Classes/context/ServerOpeners.h"
#include "Classes/context/ServerState.h"

// The server's selections as its own screens write them; other subsystems only read them through
// `ServerOpeners::state()`. Not among the package's public headers, so that no other package can
// include it.
inline ServerState& serverSelection(ServerOpeners& openers) {
    return openers.writableState();
}
