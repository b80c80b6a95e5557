#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/bluetooth/AdvertisementData.h"

namespace bt {

class CentralManager;
class Peripheral;

// What a central manager tells its delegate, always on the manager's queue. Every operation
// but the state report is optional.
class CentralManagerDelegate {
  public:
    virtual ~CentralManagerDelegate() = default;

    virtual void didUpdateState(CentralManager&) = 0;
    virtual void didDiscoverPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&,
                                       const AdvertisementData&, double rssi) {}
    virtual void didConnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&) {}
    virtual void didFailToConnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&,
                                            const std::optional<std::string>& error) {}
    virtual void didDisconnectPeripheral(CentralManager&, const std::shared_ptr<Peripheral>&,
                                         const std::optional<std::string>& error) {}
};

}  // namespace bt
