#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/bluetooth/PeripheralState.h"
#include "Platform/bluetooth/Service.h"
#include "Platform/foundation/WeakLink.h"

namespace bt {

class CentralLink;
class PeripheralDelegate;
class SimulatedRadio;

// A device as one central manager sees it. Its identifier and name never change and its state
// may be read anywhere; everything else belongs to the manager's queue, and its delegate is
// called there.
class Peripheral {
  public:
    Peripheral(std::string identifier, std::string name, std::weak_ptr<CentralLink> link,
               SimulatedRadio& radio);

    const std::string& identifier() const { return identifier_; }
    // The device's name; empty when it has none.
    const std::string& name() const { return name_; }
    PeripheralState state() const { return state_.load(std::memory_order_acquire); }

    PeripheralDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(PeripheralDelegate* delegate);

    const std::vector<std::shared_ptr<Service>>& services() const { return services_; }
    // Asks the connected device for its services (all of them, or those of `uuids`); the
    // delegate hears didDiscoverServices.
    void discoverServices(const std::optional<std::vector<std::string>>& uuids = std::nullopt);
    // Asks for the characteristics of one of its services; the delegate hears
    // didDiscoverCharacteristics.
    void discoverCharacteristics(
        Service& service, const std::optional<std::vector<std::string>>& uuids = std::nullopt);
    // Turns notification of the characteristic's value on or off.
    void setNotifyValue(bool on, Characteristic& characteristic);

    // The radio's reports, on the manager's queue.
    void setState(PeripheralState state);
    // The connection ended: what was discovered on it is gone.
    void connectionEnded();

  private:
    std::string identifier_;
    std::string name_;
    std::atomic<PeripheralState> state_{PeripheralState::Disconnected};
    fnd::WeakLink<PeripheralDelegate> delegate_;
    std::vector<std::shared_ptr<Service>> services_;
    std::weak_ptr<CentralLink> link_;
    SimulatedRadio& radio_;
};

}  // namespace bt
