#pragma once

#include <memory>
#include <optional>
#include <string>

namespace bt {
class Peripheral;
}

// One heart-rate monitor found by a scan.
class AdvertisedPeripheral {
  public:
    std::shared_ptr<bt::Peripheral> peripheral;
    // The local name it advertised; none for a device found among the system's connections.
    std::optional<std::string> advertisedName;
    // The received signal strength of the first advertisement seen, dBm.
    double signalStrength = 0;
    // Found among the peripherals already connected to the system.
    bool connected = false;
};
