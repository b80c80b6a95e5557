#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/bluetooth/ManagerState.h"

namespace fnd {
class SerialQueue;
}

namespace bt {

class CentralManager;
class CentralManagerDelegate;
class Peripheral;
class SimulatedRadio;
struct SimulatedDevice;

// One central manager's side of the radio: what the radio's reports change and whom they tell.
// It lives as long as its manager; the radio reaches it only through work queued on the
// manager's queue, where all of it is touched.
class CentralLink : public std::enable_shared_from_this<CentralLink> {
  public:
    CentralLink(CentralManager& manager, CentralManagerDelegate* delegate, fnd::SerialQueue& queue,
                SimulatedRadio& radio)
        : manager(manager), delegate(delegate), queue(queue), radio(radio) {}

    // The one peripheral object of the device for this manager, made at its first sighting.
    std::shared_ptr<Peripheral> peripheral(const SimulatedDevice& device);
    // The peripheral already made for the identifier, or nullptr.
    std::shared_ptr<Peripheral> find(const std::string& identifier) const;

    CentralManager& manager;
    CentralManagerDelegate* delegate;
    fnd::SerialQueue& queue;
    SimulatedRadio& radio;
    ManagerState state = ManagerState::Unknown;

  private:
    std::map<std::string, std::shared_ptr<Peripheral>> peripherals_;
};

}  // namespace bt
