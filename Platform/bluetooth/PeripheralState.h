#pragma once

namespace bt {

// A peripheral's connection with one central manager.
enum class PeripheralState : int {
    Disconnected = 0,
    Connecting = 1,
    Connected = 2,
    Disconnecting = 3,
};

}  // namespace bt
