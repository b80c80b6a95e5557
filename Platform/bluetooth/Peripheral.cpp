/*
 * Keeps one device's connection state and the services and characteristics discovered on it.
 * Discovery reads the device's layout from the radio at once, then posts work to the manager's
 * queue that merges the result into services_ and tells the delegate. Services must be discovered
 * before their characteristics, since the second step looks the service up in services_. The end
 * of the connection empties that list, so discovery starts again after a reconnect.
 */
#include "Platform/bluetooth/Peripheral.h"

#include <algorithm>

#include "Platform/bluetooth/CentralLink.h"
#include "Platform/bluetooth/PeripheralDelegate.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/SerialQueue.h"

namespace bt {
namespace {

// No list accepts every UUID, while a list that is present but empty accepts none. The comparison
// is exact, letter case included.
bool wanted(const std::optional<std::vector<std::string>>& uuids, const std::string& uuid) {
    return !uuids || std::find(uuids->begin(), uuids->end(), uuid) != uuids->end();
}

}  // namespace

Peripheral::Peripheral(std::string identifier, std::string name, std::weak_ptr<CentralLink> link,
                       SimulatedRadio& radio)
    : identifier_(std::move(identifier)),
      name_(std::move(name)),
      link_(std::move(link)),
      radio_(radio) {}

void Peripheral::setState(PeripheralState state) {
    state_.store(state, std::memory_order_release);
}

void Peripheral::connectionEnded() {
    setState(PeripheralState::Disconnected);
    services_.clear();
}

// The answers come as later work on the queue, as the device's replies would.
void Peripheral::discoverServices(const std::optional<std::vector<std::string>>& uuids) {
    auto link = link_.lock();
    if (!link) return;
    auto layout = radio_.layout(link.get(), identifier_);
    // The radio gives no layout unless this central holds the device, and then the delegate hears
    // nothing.
    if (!layout) return;
    std::vector<std::string> found;
    for (const auto& [uuid, characteristics] : *layout)
        if (wanted(uuids, uuid)) found.push_back(uuid);
    // The work owns the peripheral but holds the link weakly, so queued work does not keep a
    // closed manager's link alive.
    link->queue.async([self = link->find(identifier_), found, weak = link_] {
        // The connection may have ended since the work was posted; adding services now would
        // refill the list that connectionEnded() cleared.
        if (weak.expired() || self->state() != PeripheralState::Connected) return;
        for (const auto& uuid : found) {
            // A service found before keeps its object, so a second discovery does not lose its
            // characteristics or their notification flags.
            const bool known = std::any_of(self->services_.begin(), self->services_.end(),
                                           [&](const auto& s) { return s->uuid() == uuid; });
            if (!known) self->services_.push_back(std::make_shared<Service>(uuid));
        }
        if (self->delegate_) self->delegate_->didDiscoverServices(*self, std::nullopt);
    });
}

void Peripheral::discoverCharacteristics(Service& service,
                                         const std::optional<std::vector<std::string>>& uuids) {
    auto link = link_.lock();
    if (!link) return;
    auto layout = radio_.layout(link.get(), identifier_);
    if (!layout || !layout->count(service.uuid())) return;
    std::vector<std::string> found;
    for (const auto& uuid : layout->at(service.uuid()))
        if (wanted(uuids, uuid)) found.push_back(uuid);
    link->queue.async([self = link->find(identifier_), uuid = service.uuid(), found, weak = link_] {
        if (weak.expired() || self->state() != PeripheralState::Connected) return;
        for (const auto& s : self->services_) {
            if (s->uuid() != uuid) continue;
            auto characteristics = s->characteristics();
            for (const auto& c : found) {
                const bool known = std::any_of(characteristics.begin(), characteristics.end(),
                                               [&](const auto& k) { return k->uuid() == c; });
                // New entries join the existing objects, which keep their last value and
                // notification flag.
                if (!known) characteristics.push_back(std::make_shared<Characteristic>(c, uuid));
            }
            s->setCharacteristics(std::move(characteristics));
            if (self->delegate_)
                self->delegate_->didDiscoverCharacteristics(*self, *s, std::nullopt);
        }
    });
}

void Peripheral::setNotifyValue(bool on, Characteristic& characteristic) {
    auto link = link_.lock();
    if (!link || state() != PeripheralState::Connected) return;
    characteristic.setNotifying(on);
    // The radio subscribes to a device as a whole, so it stays on while one characteristic still
    // notifies. With two notifying, turning one off still passes true; turning off the other
    // passes false.
    const bool any = std::any_of(services_.begin(), services_.end(), [](const auto& s) {
        return std::any_of(s->characteristics().begin(), s->characteristics().end(),
                           [](const auto& c) { return c->isNotifying(); });
    });
    radio_.subscribe(link.get(), identifier_, any);
}

void Peripheral::setDelegate(PeripheralDelegate* delegate) {
    delegate_ = delegate;
}

}  // namespace bt
