#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/bluetooth/ManagerState.h"

namespace fnd {
class SerialQueue;
}

namespace bt {

class CentralLink;
class CentralManagerDelegate;
class Peripheral;
class SimulatedRadio;

// The central role of Bluetooth LE on one serial queue: it scans for devices that advertise a
// service, connects them and cancels their connections. Its operations are called on its queue
// and its delegate is called there; it is destroyed there too, or once the queue is idle. The
// first state report arrives after it is made, unless the radio's state is unknown.
class CentralManager {
  public:
    // `showPowerAlert`: the system asks the person to turn the radio on when it is off.
    CentralManager(CentralManagerDelegate* delegate, fnd::SerialQueue& queue, bool showPowerAlert,
                   SimulatedRadio& radio);
    ~CentralManager();
    CentralManager(const CentralManager&) = delete;
    CentralManager& operator=(const CentralManager&) = delete;

    // The state of the last report.
    ManagerState state() const;
    void setDelegate(CentralManagerDelegate* delegate);

    // Reports each device in range that advertises one of the services (any, when none are
    // named) once, until the next scan or stopScan. Only while powered on.
    void scanForPeripherals(const std::vector<std::string>& serviceUuids);
    void stopScan();
    // The devices connected to the system (by any application) that offer one of the services.
    std::vector<std::shared_ptr<Peripheral>> retrieveConnectedPeripherals(
        const std::vector<std::string>& serviceUuids);
    // Connects the peripheral, with no time limit: a device out of range is connected when it
    // comes into range.
    void connect(const std::shared_ptr<Peripheral>& peripheral);
    void cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral);

  private:
    SimulatedRadio& radio_;
    std::shared_ptr<CentralLink> link_;
};

}  // namespace bt
