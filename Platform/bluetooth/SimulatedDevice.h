#pragma once

#include <map>
#include <string>
#include <vector>

namespace bt {

// A device in range of the simulated radio, as a test or a feed puts it there.
struct SimulatedDevice {
    // The peripheral's identifier text (a UUID in upper case).
    std::string identifier;
    // The advertised local name, which is also the peripheral's name; may be empty (none).
    std::string name;
    // The received signal strength, dBm.
    double rssi = -60;
    // Service UUID text to the UUID texts of its characteristics.
    std::map<std::string, std::vector<std::string>> services;
    // False: connected to the system already, so it does not advertise; it is found only among
    // the connected peripherals of its services.
    bool advertises = true;
    // Every connection attempt fails.
    bool connectionFails = false;
};

// Told by the radio, on any thread and while the radio is locked, when the first central turns
// notification on for a device or the last one turns it off (or its connection ends). It may
// only hand the news on (post it to a run loop): calling the radio back would wait for itself.
class DeviceListener {
  public:
    virtual ~DeviceListener() = default;
    virtual void subscriptionChanged(bool subscribed) = 0;
};

}  // namespace bt
