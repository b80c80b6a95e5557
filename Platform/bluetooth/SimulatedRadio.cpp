/*
 * Plays the Bluetooth radio for the managers attached to it: it records which devices are in range
 * and which centrals scan, wait for, hold or listen to them. Operations lock mutex_, change these
 * records and post the outcome to the queue of the central concerned, where peripherals are
 * updated and delegates called. The helpers report(), finishConnect(), endConnections() and
 * unsubscribe() run with the lock already held. A central must be attached before it can scan or
 * connect, and connected before it can subscribe.
 */
#include "Platform/bluetooth/SimulatedRadio.h"

#include <algorithm>
#include <atomic>

#include "Platform/bluetooth/CentralLink.h"
#include "Platform/bluetooth/CentralManager.h"
#include "Platform/bluetooth/CentralManagerDelegate.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/PeripheralDelegate.h"
#include "Platform/foundation/SerialQueue.h"

namespace bt {
namespace {

// What the platform says when a device leaves range or the radio goes.
const std::string kConnectionLost = "The connection has timed out unexpectedly.";
const std::string kRadioOff = "Bluetooth is not powered on.";
const std::string kConnectFailed = "The specified device has disconnected from us.";

std::atomic<SimulatedRadio*> installedRadio{nullptr};

}  // namespace

// An installed radio takes precedence; without one the program's own radio answers, built on the
// first call and shared from then on.
SimulatedRadio& radio() {
    static SimulatedRadio programRadio;
    SimulatedRadio* r = installedRadio.load(std::memory_order_acquire);
    return r ? *r : programRadio;
}

// Null brings the program's radio back. The installed radio is not owned here, so it must outlive
// its use; managers already made keep the radio they were given.
void setRadio(SimulatedRadio* r) {
    installedRadio.store(r, std::memory_order_release);
}

SimulatedRadio::SimulatedRadio(ManagerState state) : state_(state) {}

SimulatedRadio::~SimulatedRadio() = default;

ManagerState SimulatedRadio::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

int SimulatedRadio::powerAlerts() const {
    std::lock_guard lock(mutex_);
    return powerAlerts_;
}

// An empty filter matches every device; otherwise one service in common is enough.
bool SimulatedRadio::offers(const SimulatedDevice& device,
                            const std::vector<std::string>& services) {
    if (services.empty()) return true;
    return std::any_of(services.begin(), services.end(),
                       [&](const std::string& s) { return device.services.count(s) > 0; });
}

void SimulatedRadio::post(const Central& central, std::function<void(CentralLink&)> work) const {
    // The link is held weakly and locked when the work runs, so work for a central that has gone
    // does nothing. Because the work runs later on the queue, outside this radio's lock, a
    // delegate can call the radio again.
    central.queue->async([link = central.link, work = std::move(work)] {
        if (auto l = link.lock()) work(*l);
    });
}

// A device advertises to a scanning manager once a scan, and only while nobody holds it: a
// strap takes one connection.
void SimulatedRadio::report(Central& central, const Device& device) {
    if (!central.scanning || !device.info.advertises || !device.connected.empty()) return;
    if (!offers(device.info, central.scanServices)) return;
    // Marked as reported only after the checks above pass, so a device skipped because it was held
    // can still be reported in the same scan once it is free.
    if (!central.reported.insert(device.info.identifier).second) return;
    AdvertisementData ad;
    if (!device.info.name.empty()) ad.localName = device.info.name;
    for (const auto& [uuid, characteristics] : device.info.services)
        ad.serviceUuids.push_back(uuid);
    post(central, [info = device.info, ad = std::move(ad)](CentralLink& l) {
        auto p = l.peripheral(info);
        if (l.delegate) l.delegate->didDiscoverPeripheral(l.manager, p, ad, info.rssi);
    });
}

void SimulatedRadio::setState(ManagerState state) {
    std::lock_guard lock(mutex_);
    state_ = state;
    for (auto& [link, central] : centrals_) {
        // Posted before the connections end below, so on a serial queue each delegate hears of the
        // new state before its disconnections.
        post(central, [state](CentralLink& l) {
            l.state = state;
            if (l.delegate) l.delegate->didUpdateState(l.manager);
        });
    }
    // Any state but PoweredOn ends scans, connections and waiting requests. The devices stay in
    // range, but a scan has to be started again after power returns.
    if (state == ManagerState::PoweredOn) return;
    for (auto& [link, central] : centrals_) central.scanning = false;
    for (auto& [id, device] : devices_) endConnections(device, kRadioOff);
    pending_.clear();
}

void SimulatedRadio::addDevice(SimulatedDevice device, DeviceListener* listener) {
    std::lock_guard lock(mutex_);
    // Copied first, because the device is moved into the map below while its identifier is still
    // needed.
    const std::string id = device.identifier;
    if (auto old = devices_.find(id); old != devices_.end()) {
        // A device with the same identifier is replaced: centrals holding the old one see a lost
        // connection before the new one appears.
        endConnections(old->second, kConnectionLost);
        devices_.erase(old);
    }
    Device& d = devices_[id];
    d.info = std::move(device);
    d.listener = listener;
    // With the radio not on, the device is just stored; a later scan or connect finds it.
    if (state_ != ManagerState::PoweredOn) return;
    if (auto waiting = pending_.find(id); waiting != pending_.end()) {
        const auto links = waiting->second;
        pending_.erase(waiting);
        // Waiting centrals come before the scan reports: once one of them holds the device it no
        // longer advertises, and report() skips it.
        for (const CentralLink* link : links) finishConnect(link, d);
    }
    for (auto& [link, central] : centrals_) report(central, d);
}

void SimulatedRadio::removeDevice(const std::string& identifier, const DeviceListener* listener) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(identifier);
    // With a listener given, the device goes only if it still belongs to that listener, so a late
    // removal does not take away a device that has since replaced it. Null removes whichever is
    // there.
    if (it == devices_.end() || (listener && it->second.listener != listener)) return;
    endConnections(it->second, kConnectionLost);
    devices_.erase(it);
    // Back in range later, it is news to a scan that is still running.
    for (auto& [link, central] : centrals_) central.reported.erase(identifier);
}

void SimulatedRadio::dropConnections(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(identifier);
    if (it == devices_.end()) return;
    endConnections(it->second, kConnectionLost);
    for (auto& [link, central] : centrals_) {
        // The earlier report is forgotten first, or a running scan would stay silent about the
        // device that has just become free.
        central.reported.erase(identifier);
        report(central, it->second);
    }
}

// The result tells whether a central was subscribed, not whether the value reached a delegate: the
// checks in the posted work may still drop it.
bool SimulatedRadio::notify(const std::string& identifier, const std::string& characteristicUuid,
                            std::vector<std::uint8_t> value) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(identifier);
    if (it == devices_.end() || it->second.subscribed.empty()) return false;
    for (const CentralLink* link : it->second.subscribed) {
        auto central = centrals_.find(link);
        if (central == centrals_.end()) continue;
        post(central->second, [identifier, characteristicUuid, value](CentralLink& l) {
            auto p = l.find(identifier);
            if (!p || p->state() != PeripheralState::Connected) return;
            for (const auto& service : p->services()) {
                for (const auto& c : service->characteristics()) {
                    // Subscription is per device, so the choice of characteristic is made here. If
                    // a central notifies on one characteristic and a value for another arrives,
                    // notify() answers true but nothing is delivered.
                    if (c->uuid() != characteristicUuid || !c->isNotifying()) continue;
                    // Stored before the delegate is told, so the delegate can read it from the
                    // characteristic.
                    c->setValue(value);
                    if (p->delegate()) p->delegate()->didUpdateValue(*p, *c, std::nullopt);
                }
            }
        });
    }
    return true;
}

std::vector<SimulatedRadio::DeviceStatus> SimulatedRadio::devices() const {
    std::lock_guard lock(mutex_);
    std::vector<DeviceStatus> out;
    for (const auto& [id, d] : devices_)
        out.push_back({d.info, static_cast<int>(d.connected.size()), !d.subscribed.empty()});
    return out;
}

void SimulatedRadio::attach(const std::shared_ptr<CentralLink>& link, bool showPowerAlert) {
    std::lock_guard lock(mutex_);
    Central& central = centrals_[link.get()];
    central.link = link;
    central.queue = &link->queue;
    // An unknown state is not reported; the first report then comes from setState().
    if (state_ != ManagerState::Unknown) {
        post(central, [state = state_](CentralLink& l) {
            l.state = state;
            if (l.delegate) l.delegate->didUpdateState(l.manager);
        });
    }
    // Counted once per attached manager that asks for the alert; switching the radio off later
    // adds nothing.
    if (showPowerAlert && state_ == ManagerState::PoweredOff) ++powerAlerts_;
}

void SimulatedRadio::detach(const CentralLink* link) {
    std::lock_guard lock(mutex_);
    centrals_.erase(link);
    for (auto& [id, waiting] : pending_) waiting.erase(link);
    for (auto& [id, device] : devices_) {
        // Unsubscribing may tell the device's listener that the last central has left. The
        // departing central itself gets no disconnection report.
        unsubscribe(device, link);
        device.connected.erase(link);
    }
}

void SimulatedRadio::scan(const CentralLink* link, std::vector<std::string> services) {
    std::lock_guard lock(mutex_);
    auto it = centrals_.find(link);
    if (it == centrals_.end() || state_ != ManagerState::PoweredOn) return;
    Central& central = it->second;
    central.scanning = true;
    central.scanServices = std::move(services);
    // A new scan replaces the filter and forgets earlier reports, so devices already in range are
    // reported again.
    central.reported.clear();
    for (auto& [id, device] : devices_) report(central, device);
}

void SimulatedRadio::stopScan(const CentralLink* link) {
    std::lock_guard lock(mutex_);
    if (auto it = centrals_.find(link); it != centrals_.end()) it->second.scanning = false;
}

std::vector<SimulatedDevice> SimulatedRadio::connectedDevices(
    const std::vector<std::string>& services) const {
    std::lock_guard lock(mutex_);
    std::vector<SimulatedDevice> out;
    if (state_ != ManagerState::PoweredOn) return out;
    for (const auto& [id, device] : devices_) {
        // A device that does not advertise counts as connected to the system even when no central
        // here holds it.
        const bool held = !device.info.advertises || !device.connected.empty();
        if (held && offers(device.info, services)) out.push_back(device.info);
    }
    return out;
}

void SimulatedRadio::connect(const CentralLink* link, const std::string& identifier) {
    std::lock_guard lock(mutex_);
    if (state_ != ManagerState::PoweredOn || !centrals_.count(link)) return;
    auto it = devices_.find(identifier);
    if (it == devices_.end()) {
        // Out of range, the request waits until addDevice() brings the identifier in. The set
        // keeps one entry however often the central asks.
        pending_[identifier].insert(link);
        return;
    }
    finishConnect(link, it->second);
}

void SimulatedRadio::finishConnect(const CentralLink* link, Device& device) {
    auto central = centrals_.find(link);
    if (central == centrals_.end()) return;
    const SimulatedDevice info = device.info;
    // A failed attempt never enters the connected set, so the device keeps advertising and the
    // central may try again.
    if (info.connectionFails) {
        post(central->second, [info](CentralLink& l) {
            auto p = l.peripheral(info);
            p->setState(PeripheralState::Disconnected);
            if (l.delegate) l.delegate->didFailToConnectPeripheral(l.manager, p, kConnectFailed);
        });
        return;
    }
    // A central that already holds the device gets no second didConnectPeripheral.
    if (!device.connected.insert(link).second) return;
    post(central->second, [info](CentralLink& l) {
        auto p = l.peripheral(info);
        p->setState(PeripheralState::Connected);
        if (l.delegate) l.delegate->didConnectPeripheral(l.manager, p);
    });
}

void SimulatedRadio::cancel(const CentralLink* link, const std::string& identifier) {
    std::lock_guard lock(mutex_);
    auto central = centrals_.find(link);
    if (central == centrals_.end()) return;
    bool held = false;
    if (auto waiting = pending_.find(identifier); waiting != pending_.end())
        held = waiting->second.erase(link) > 0;
    if (auto it = devices_.find(identifier); it != devices_.end()) {
        unsubscribe(it->second, link);
        // The erase stands on the left so that it runs even when held is already true; swapped,
        // the short circuit could leave the connection in place.
        held = it->second.connected.erase(link) > 0 || held;
        // Once nobody holds the device it advertises again, to scanning centrals that have not yet
        // had it in their current scan.
        if (held)
            for (auto& [l, c] : centrals_) report(c, it->second);
    }
    // Cancelling something neither held nor awaited is silent. Otherwise the disconnection is
    // reported without an error, unlike one that comes from lost range or power.
    if (!held) return;
    post(central->second, [identifier](CentralLink& l) {
        auto p = l.find(identifier);
        if (!p) return;
        p->connectionEnded();
        if (l.delegate) l.delegate->didDisconnectPeripheral(l.manager, p, std::nullopt);
    });
}

void SimulatedRadio::endConnections(Device& device, const std::optional<std::string>& error) {
    // Loops over a copy, because each pass erases its link from the original set.
    const auto links = device.connected;
    for (const CentralLink* link : links) {
        unsubscribe(device, link);
        device.connected.erase(link);
        auto central = centrals_.find(link);
        if (central == centrals_.end()) continue;
        post(central->second, [id = device.info.identifier, error](CentralLink& l) {
            auto p = l.find(id);
            if (!p) return;
            p->connectionEnded();
            if (l.delegate) l.delegate->didDisconnectPeripheral(l.manager, p, error);
        });
    }
}

void SimulatedRadio::unsubscribe(Device& device, const CentralLink* link) {
    // Speaks up only when the last subscriber leaves: with two centrals subscribed, the first to
    // go changes nothing for the listener and the second brings false.
    if (device.subscribed.erase(link) && device.subscribed.empty() && device.listener)
        device.listener->subscriptionChanged(false);
}

std::optional<SimulatedRadio::Layout> SimulatedRadio::layout(const CentralLink* link,
                                                             const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(identifier);
    // Answers only a central that holds the device, and with a copy, which the caller can use
    // after the lock is released.
    if (it == devices_.end() || !it->second.connected.count(link)) return std::nullopt;
    return it->second.info.services;
}

void SimulatedRadio::subscribe(const CentralLink* link, const std::string& identifier, bool on) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(identifier);
    if (it == devices_.end()) return;
    Device& device = it->second;
    if (!on) {
        unsubscribe(device, link);
        return;
    }
    if (!device.connected.count(link)) return;
    // The listener hears true for the first subscriber alone. A repeated request inserts nothing,
    // and a second central makes the size 2, so neither calls it.
    if (device.subscribed.insert(link).second && device.subscribed.size() == 1 && device.listener)
        device.listener->subscriptionChanged(true);
}

}  // namespace bt
