#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/sensors/AdvertisedPeripheral.h"
#include "Platform/bluetooth/CentralManagerDelegate.h"
#include "Platform/bluetooth/ManagerState.h"
#include "Platform/bluetooth/PeripheralDelegate.h"
#include "Platform/foundation/SerialQueue.h"

namespace bt {
class CentralManager;
class SimulatedRadio;
}  // namespace bt

class KVHRMonitorConnectionDelegate;

// The Bluetooth LE central that finds, connects and reads one heart-rate monitor of the standard
// profile (service 180D, measurement 2A37). It runs its central manager on a serial queue of its
// own, where every field is touched and every delegate call is made. Called from another thread,
// an operation runs on the queue and returns when it took effect; called on the queue (from a
// delegate call) it runs at once.
class KVHRMonitor final : private bt::CentralManagerDelegate, private bt::PeripheralDelegate {
  public:
    enum State : int { Unknown = 0, Unsupported = 1, Ready = 2, Connected = 3 };
    static constexpr const char* kHeartRateService = "180D";
    static constexpr const char* kMeasurement = "2A37";

    // The delegate is not owned. `knownDevices`: identifiers connected as soon as they are seen.
    KVHRMonitor(KVHRMonitorConnectionDelegate* delegate, std::vector<std::string> knownDevices,
                bool showPowerAlert, bt::SimulatedRadio& radio);
    ~KVHRMonitor() override;
    KVHRMonitor(const KVHRMonitor&) = delete;
    KVHRMonitor& operator=(const KVHRMonitor&) = delete;

    // Starts a search; false when the radio is not powered on. The list is emptied either way.
    bool scan();
    void stopScan();
    void connectToAdvertisedPeripheral(const AdvertisedPeripheral& entry);
    // Ends the connection of the selected monitor; the state changes when the radio reports it.
    void disconnect();
    // Adds the entry unless one of its identifier is listed; true when added.
    bool addPereferalIfNeeded(const AdvertisedPeripheral& entry);
    // The beats per minute of a measurement value; none when the value is too short for its
    // flags (it must not be read past its end).
    static std::optional<int> heartRate(const std::vector<std::uint8_t>& value);
    // Parses the characteristic's value and reports its rate.
    void getHeartBPMData(const bt::Characteristic& characteristic,
                         const std::optional<std::string>& error);
    // Stores the state and tells the delegate, also when it did not change.
    void setState(int state);

    // Any thread.
    int state() const { return state_.load(); }
    int hr() const { return hr_.load(); }
    // The radio's state as the central manager last reported it.
    bt::ManagerState managerState() const { return managerState_.load(); }
    // Copies taken on the queue.
    std::map<std::string, AdvertisedPeripheral> peripherals() const;
    std::shared_ptr<bt::Peripheral> selectedPeripheral() const;
    std::optional<std::string> selectedName() const;
    std::vector<std::string> knownDevices() const;
    void setKnownDevices(std::vector<std::string> devices);
    KVHRMonitorConnectionDelegate* delegate() const;
    void setDelegate(KVHRMonitorConnectionDelegate* delegate);
    fnd::SerialQueue& centralQueue() { return queue_; }

  private:
    // bt::CentralManagerDelegate
    void didUpdateState(bt::CentralManager& manager) override;
    void didDiscoverPeripheral(bt::CentralManager&,
                               const std::shared_ptr<bt::Peripheral>& peripheral,
                               const bt::AdvertisementData& ad, double rssi) override;
    void didConnectPeripheral(bt::CentralManager&,
                              const std::shared_ptr<bt::Peripheral>& peripheral) override;
    void didDisconnectPeripheral(bt::CentralManager&,
                                 const std::shared_ptr<bt::Peripheral>& peripheral,
                                 const std::optional<std::string>& error) override;
    // bt::PeripheralDelegate
    void didDiscoverServices(bt::Peripheral& peripheral,
                             const std::optional<std::string>& error) override;
    void didDiscoverCharacteristics(bt::Peripheral& peripheral, bt::Service& service,
                                    const std::optional<std::string>& error) override;
    void didUpdateValue(bt::Peripheral& peripheral, bt::Characteristic& characteristic,
                        const std::optional<std::string>& error) override;

    void setNotify(bool on);

    // Declared first: it outlives everything its work may touch.
    mutable fnd::SerialQueue queue_;
    KVHRMonitorConnectionDelegate* delegate_;
    std::vector<std::string> knownDevices_;
    std::unique_ptr<bt::CentralManager> centralManager_;
    std::shared_ptr<bt::Peripheral> selectedPeripheral_;
    std::optional<std::string> selectedName_;
    std::map<std::string, AdvertisedPeripheral> peripherals_;
    std::atomic<int> state_{Unknown};
    std::atomic<int> hr_{0};
    std::atomic<bt::ManagerState> managerState_{bt::ManagerState::Unknown};
};
