/*
 * Turns scan, connect and cancel calls into requests to the radio, where the address of the
 * manager's link stands for this central. The link is registered on construction and removed on
 * destruction. In between, the radio answers by posting work to the link's queue, so results
 * arrive after the call has returned.
 */
#include "Platform/bluetooth/CentralManager.h"

#include "Platform/bluetooth/CentralLink.h"
#include "Platform/bluetooth/Peripheral.h"
#include "Platform/bluetooth/SimulatedRadio.h"

namespace bt {

CentralManager::CentralManager(CentralManagerDelegate* delegate, fnd::SerialQueue& queue,
                               bool showPowerAlert, SimulatedRadio& radio)
    : radio_(radio), link_(std::make_shared<CentralLink>(*this, delegate, queue, radio)) {
    radio_.attach(link_, showPowerAlert);
}

CentralManager::~CentralManager() {
    radio_.detach(link_.get());
}

ManagerState CentralManager::state() const {
    return link_->state;
}

void CentralManager::setDelegate(CentralManagerDelegate* delegate) {
    link_->delegate = delegate;
}

void CentralManager::scanForPeripherals(const std::vector<std::string>& serviceUuids) {
    radio_.scan(link_.get(), serviceUuids);
}

void CentralManager::stopScan() {
    radio_.stopScan(link_.get());
}

std::vector<std::shared_ptr<Peripheral>> CentralManager::retrieveConnectedPeripherals(
    const std::vector<std::string>& serviceUuids) {
    std::vector<std::shared_ptr<Peripheral>> out;
    for (const auto& device : radio_.connectedDevices(serviceUuids))
        out.push_back(link_->peripheral(device));
    return out;
}

void CentralManager::connect(const std::shared_ptr<Peripheral>& peripheral) {
    // A peripheral that is still connecting passes; the radio keeps links in sets, so asking twice
    // neither waits nor connects twice.
    if (!peripheral || peripheral->state() == PeripheralState::Connected) return;
    if (state() != ManagerState::PoweredOn) return;
    // Holds until the radio's posted answer replaces it, which for a device out of range may take
    // indefinitely long.
    peripheral->setState(PeripheralState::Connecting);
    radio_.connect(link_.get(), peripheral->identifier());
}

void CentralManager::cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral) {
    if (!peripheral) return;
    radio_.cancel(link_.get(), peripheral->identifier());
}

}  // namespace bt
