/*
 * Finds a Bluetooth heart-rate monitor, connects to it and turns its measurements into a rate for
 * the delegate. The path runs from scan() through discovery and connection to the services, the
 * measurement characteristic and its notifications, where the report of one step starts the next.
 * A known identifier is connected straight from its discovery; otherwise a caller picks an entry
 * and passes it to connectToAdvertisedPeripheral(). Methods nest their queue_.sync calls, which
 * relies on sync running the work at once when already on the queue. State, rate and radio state
 * are atomics, readable without the queue.
 */
#include "Classes/sensors/KVHRMonitor.h"

#include "Classes/sensors/KVHRMonitorConnectionDelegate.h"
#include "Platform/bluetooth/CentralManager.h"
#include "Platform/bluetooth/Characteristic.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/Service.h"

namespace {

// Ready covers a radio that is off or not authorized as well, so it does not promise that a search
// can start; scan() checks the manager's own state for that.
int monitorState(bt::ManagerState s) {
    switch (s) {
        case bt::ManagerState::Unknown:
            return KVHRMonitor::Unknown;
        case bt::ManagerState::Unsupported:
            return KVHRMonitor::Unsupported;
        case bt::ManagerState::Resetting:
        case bt::ManagerState::Unauthorized:
        case bt::ManagerState::PoweredOff:
        case bt::ManagerState::PoweredOn:
            return KVHRMonitor::Ready;
    }
    // Reached only by a value outside the enumerators; without a default label the compiler can
    // warn when a new one is not handled.
    return KVHRMonitor::Unknown;
}

}  // namespace

KVHRMonitor::KVHRMonitor(KVHRMonitorConnectionDelegate* delegate,
                         std::vector<std::string> knownDevices, bool showPowerAlert,
                         bt::SimulatedRadio& radio)
    : queue_("org.kvtrainer.btcentral"),
      delegate_(delegate),
      knownDevices_(std::move(knownDevices)) {
    // Built on the queue, so a report the manager queues meanwhile waits until centralManager_ is
    // set.
    queue_.sync([&] {
        // The base class is private, so the conversion has to be made here, inside a member;
        // make_unique would not have the access.
        bt::CentralManagerDelegate* self = this;
        centralManager_ = std::make_unique<bt::CentralManager>(self, queue_, showPowerAlert, radio);
    });
}

KVHRMonitor::~KVHRMonitor() {
    queue_.sync([this] {
        // Reports still queued for the manager find it gone.
        centralManager_.reset();
    });
}

bool KVHRMonitor::scan() {
    bool started = false;
    queue_.sync([&] {
        peripherals_.clear();
        if (centralManager_->state() != bt::ManagerState::PoweredOn) return;
        // A monitor that is already connected often stops advertising, so the search alone could
        // miss it. It is listed here without a name and with a signal strength of 0.
        for (const auto& p : centralManager_->retrieveConnectedPeripherals({kHeartRateService}))
            addPereferalIfNeeded({p, std::nullopt, 0, true});
        centralManager_->scanForPeripherals({kHeartRateService});
        started = true;
    });
    return started;
}

void KVHRMonitor::stopScan() {
    queue_.sync([this] {
        if (centralManager_->state() == bt::ManagerState::PoweredOn) centralManager_->stopScan();
    });
}

void KVHRMonitor::connectToAdvertisedPeripheral(const AdvertisedPeripheral& entry) {
    queue_.sync([&] {
        stopScan();
        if (!entry.peripheral) return;
        // Set before connecting, so that the peripheral's later reports on services and values
        // arrive here.
        entry.peripheral->setDelegate(this);
        centralManager_->connect(entry.peripheral);
    });
}

void KVHRMonitor::disconnect() {
    queue_.sync([this] {
        if (!selectedPeripheral_) return;
        // Notifications are switched off while the connection still stands. selectedPeripheral_ is
        // kept until didDisconnectPeripheral() clears it.
        setNotify(false);
        centralManager_->cancelPeripheralConnection(selectedPeripheral_);
    });
}

// Needs a selected peripheral, as the pointer is used unchecked; disconnect() tests it first.
void KVHRMonitor::setNotify(bool on) {
    for (const auto& service : selectedPeripheral_->services()) {
        if (service->uuid() != kHeartRateService) continue;
        for (const auto& c : service->characteristics())
            if (c->uuid() == kMeasurement) selectedPeripheral_->setNotifyValue(on, *c);
    }
}

bool KVHRMonitor::addPereferalIfNeeded(const AdvertisedPeripheral& entry) {
    bool added = false;
    queue_.sync([&] {
        if (!entry.peripheral) return;
        // emplace() leaves an existing entry as it is, so the name and signal strength of the
        // first sighting stay until scan() empties the list.
        added = peripherals_.emplace(entry.peripheral->identifier(), entry).second;
    });
    return added;
}

std::optional<int> KVHRMonitor::heartRate(const std::vector<std::uint8_t>& value) {
    if (value.size() < 2) return std::nullopt;
    // Bit 0 of the first byte chooses the width. {0x00, 72} gives 72; {0x01, 0x2C, 0x01} is low
    // byte first and gives 44 + 256 = 300; {0x01, 0x2C} is too short and gives none.
    if ((value[0] & 0x01) == 0) return value[1];
    if (value.size() < 3) return std::nullopt;
    return value[1] | (value[2] << 8);
}

void KVHRMonitor::getHeartBPMData(const bt::Characteristic& characteristic,
                                  const std::optional<std::string>& error) {
    queue_.sync([&] {
        // An error with no value, or no value yet: nothing to read.
        if (!characteristic.value()) return;
        const auto rate = heartRate(*characteristic.value());
        // Every reading is reported, an unchanged one too: the recording stores each second the
        // strap measured, and a steady rate is still a rate that arrives.
        if (!rate) return;
        // Stored before the call, so a delegate that reads hr() from it gets the new rate.
        hr_.store(*rate);
        if (delegate_) delegate_->hrValueChanged();
    });
}

void KVHRMonitor::setState(int state) {
    queue_.sync([&] {
        state_.store(state);
        if (delegate_) delegate_->hrStateChanged();
    });
}

std::map<std::string, AdvertisedPeripheral> KVHRMonitor::peripherals() const {
    std::map<std::string, AdvertisedPeripheral> copy;
    // The caller gets its own copy and can walk through it while new discoveries change the list
    // on the queue.
    queue_.sync([&] { copy = peripherals_; });
    return copy;
}

std::shared_ptr<bt::Peripheral> KVHRMonitor::selectedPeripheral() const {
    std::shared_ptr<bt::Peripheral> p;
    queue_.sync([&] { p = selectedPeripheral_; });
    return p;
}

std::optional<std::string> KVHRMonitor::selectedName() const {
    std::optional<std::string> name;
    queue_.sync([&] { name = selectedName_; });
    return name;
}

std::vector<std::string> KVHRMonitor::knownDevices() const {
    std::vector<std::string> devices;
    queue_.sync([&] { devices = knownDevices_; });
    return devices;
}

void KVHRMonitor::setKnownDevices(std::vector<std::string> devices) {
    queue_.sync([&] { knownDevices_ = std::move(devices); });
}

KVHRMonitorConnectionDelegate* KVHRMonitor::delegate() const {
    KVHRMonitorConnectionDelegate* d = nullptr;
    queue_.sync([&] { d = delegate_; });
    return d;
}

void KVHRMonitor::setDelegate(KVHRMonitorConnectionDelegate* delegate) {
    // Delegate calls run on the same queue, so when this returns to another thread no call to the
    // former delegate is still running. Null is allowed and silences the reports.
    queue_.sync([&] { delegate_ = delegate; });
}

// ---- The manager's reports, on the queue

void KVHRMonitor::didUpdateState(bt::CentralManager& manager) {
    // Stored before setState(), so a delegate told of the state already reads the matching radio
    // state.
    managerState_ = manager.state();
    setState(monitorState(manager.state()));
}

void KVHRMonitor::didDiscoverPeripheral(bt::CentralManager&,
                                        const std::shared_ptr<bt::Peripheral>& peripheral,
                                        const bt::AdvertisementData& ad, double rssi) {
    const AdvertisedPeripheral entry{peripheral, ad.localName, rssi, false};
    addPereferalIfNeeded(entry);
    // While a monitor is selected, further finds are only listed, known ones too.
    if (selectedPeripheral_) return;
    for (const auto& known : knownDevices_) {
        if (known == peripheral->identifier()) {
            connectToAdvertisedPeripheral(entry);
            return;
        }
    }
}

void KVHRMonitor::didConnectPeripheral(bt::CentralManager&,
                                       const std::shared_ptr<bt::Peripheral>& peripheral) {
    if (peripheral->state() != bt::PeripheralState::Connected) return;
    auto it = peripherals_.find(peripheral->identifier());
    // The list may lack the peripheral, as when a new scan() emptied it after the connection was
    // asked for; its own name then serves, if it has one.
    if (it != peripherals_.end()) {
        selectedName_ = it->second.advertisedName;
    } else if (!peripheral->name().empty()) {
        selectedName_ = peripheral->name();
    } else {
        selectedName_.reset();
    }
    // Selection and name are set before the state is told, so a delegate can ask for both from
    // within its call.
    selectedPeripheral_ = peripheral;
    peripheral->discoverServices();
    setState(Connected);
}

void KVHRMonitor::didDisconnectPeripheral(bt::CentralManager&,
                                          const std::shared_ptr<bt::Peripheral>& peripheral,
                                          const std::optional<std::string>&) {
    // The end of another peripheral's connection leaves the selection alone. For the selected one
    // the fields are cleared before the state is told, so a delegate that asks then finds none.
    if (selectedPeripheral_ && selectedPeripheral_->identifier() == peripheral->identifier()) {
        selectedPeripheral_->setDelegate(nullptr);
        selectedPeripheral_.reset();
        selectedName_.reset();
    }
    setState(Ready);
}

void KVHRMonitor::didDiscoverServices(bt::Peripheral& peripheral,
                                      const std::optional<std::string>&) {
    for (const auto& service : peripheral.services())
        if (service->uuid() == kHeartRateService) peripheral.discoverCharacteristics(*service);
}

void KVHRMonitor::didDiscoverCharacteristics(bt::Peripheral& peripheral, bt::Service& service,
                                             const std::optional<std::string>&) {
    if (service.uuid() != kHeartRateService) return;
    // From here on the values come by themselves through didUpdateValue(); nothing polls the
    // monitor.
    for (const auto& c : service.characteristics())
        if (c->uuid() == kMeasurement) peripheral.setNotifyValue(true, *c);
}

void KVHRMonitor::didUpdateValue(bt::Peripheral&, bt::Characteristic& characteristic,
                                 const std::optional<std::string>& error) {
    // Values of other characteristics are dropped, since their bytes would be misread as a rate.
    if (characteristic.uuid() == kMeasurement) getHeartBPMData(characteristic, error);
}
