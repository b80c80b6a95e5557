#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/bluetooth/ManagerState.h"
#include "Platform/bluetooth/SimulatedDevice.h"

namespace fnd {
class SerialQueue;
}

namespace bt {

class CentralLink;

// The Bluetooth LE radio of this computer's stand-in phone, and the world in its range. Tests
// and the device feeds drive the world's side from any thread: the radio's power, devices
// coming into and leaving range, values they send. The central managers' side is reached only
// through CentralManager and Peripheral, and every report reaches a manager as work on its
// queue, in the order the radio made it.
class SimulatedRadio {
  public:
    explicit SimulatedRadio(ManagerState state = ManagerState::PoweredOn);
    ~SimulatedRadio();
    SimulatedRadio(const SimulatedRadio&) = delete;
    SimulatedRadio& operator=(const SimulatedRadio&) = delete;

    // ---- The world's side (any thread)

    ManagerState state() const;
    // Every manager hears the new state. A radio that is not powered on ends every scan and
    // connection: each connected manager then hears its disconnection.
    void setState(ManagerState state);

    // Brings the device into range (a device of the same identifier leaves first). It advertises
    // to the scanning managers, and pending connections to it are made. `listener` (not owned,
    // may be null) hears of notification being turned on and off until the device leaves.
    void addDevice(SimulatedDevice device, DeviceListener* listener = nullptr);
    // The device leaves range: its connections end with an error. With `listener`, only the
    // device brought in with that listener leaves (not a later one of the same identifier).
    void removeDevice(const std::string& identifier, const DeviceListener* listener = nullptr);
    // The device ends its connections itself and stays in range, advertising again.
    void dropConnections(const std::string& identifier);
    // The device sends a value of its characteristic to the managers that turned notification
    // on; false when none did.
    bool notify(const std::string& identifier, const std::string& characteristicUuid,
                std::vector<std::uint8_t> value);

    struct DeviceStatus {
        SimulatedDevice device;
        int connections = 0;
        bool subscribed = false;
    };
    // The devices in range, by identifier.
    std::vector<DeviceStatus> devices() const;
    // How often a manager made with the power alert found the radio off (the system then asks
    // the person to turn it on).
    int powerAlerts() const;

  private:
    friend class CentralManager;
    friend class Peripheral;

    struct Central {
        std::weak_ptr<CentralLink> link;
        fnd::SerialQueue* queue = nullptr;
        bool scanning = false;
        std::vector<std::string> scanServices;
        std::set<std::string> reported;
    };
    struct Device {
        SimulatedDevice info;
        DeviceListener* listener = nullptr;
        std::set<const CentralLink*> connected;
        std::set<const CentralLink*> subscribed;
    };
    using Layout = std::map<std::string, std::vector<std::string>>;

    // ---- The managers' side (on the manager's queue)
    void attach(const std::shared_ptr<CentralLink>& link, bool showPowerAlert);
    void detach(const CentralLink* link);
    void scan(const CentralLink* link, std::vector<std::string> services);
    void stopScan(const CentralLink* link);
    std::vector<SimulatedDevice> connectedDevices(const std::vector<std::string>& services) const;
    void connect(const CentralLink* link, const std::string& identifier);
    void cancel(const CentralLink* link, const std::string& identifier);
    // The services of the device while the manager is connected to it.
    std::optional<Layout> layout(const CentralLink* link, const std::string& identifier) const;
    void subscribe(const CentralLink* link, const std::string& identifier, bool on);

    // With the lock held:
    void post(const Central& central, std::function<void(CentralLink&)> work) const;
    void report(Central& central, const Device& device);
    void finishConnect(const CentralLink* link, Device& device);
    void endConnections(Device& device, const std::optional<std::string>& error);
    void unsubscribe(Device& device, const CentralLink* link);
    static bool offers(const SimulatedDevice& device, const std::vector<std::string>& services);

    mutable std::mutex mutex_;
    ManagerState state_;
    std::map<const CentralLink*, Central> centrals_;
    std::map<std::string, Device> devices_;
    // Connections asked for devices not in range, by identifier.
    std::map<std::string, std::set<const CentralLink*>> pending_;
    int powerAlerts_ = 0;
};

// The radio of the process: the program's own unless a test installed another.
SimulatedRadio& radio();
// Installs `r` (not owned); nullptr restores the program's radio.
void setRadio(SimulatedRadio* r);

}  // namespace bt
