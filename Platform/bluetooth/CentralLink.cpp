/*
 * Makes peripherals on demand and keeps them by identifier, so repeated sightings of a device
 * share one object; find looks one up without making it.
 */
#include "Platform/bluetooth/CentralLink.h"

#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/SimulatedDevice.h"

namespace bt {

std::shared_ptr<Peripheral> CentralLink::peripheral(const SimulatedDevice& device) {
    auto& p = peripherals_[device.identifier];
    // A new identifier has just got a null entry, filled here; the peripheral gets a weak link
    // back, which avoids an ownership cycle.
    if (!p)
        p = std::make_shared<Peripheral>(device.identifier, device.name, weak_from_this(), radio);
    return p;
}

std::shared_ptr<Peripheral> CentralLink::find(const std::string& identifier) const {
    auto it = peripherals_.find(identifier);
    return it == peripherals_.end() ? nullptr : it->second;
}

}  // namespace bt
