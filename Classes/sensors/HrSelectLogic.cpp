/*
 * Works on a copy of the monitor's peripherals taken by reload(), and answers by index into that
 * copy, so a row past its end gives an empty string or false rather than an out-of-range read.
 */
#include "Classes/sensors/HrSelectLogic.h"

#include "Classes/sensors/KVHRMonitor.h"
#include "Platform/bluetooth/Peripheral.h"

void HrSelectLogic::reload() {
    rows_.clear();
    if (!monitor_) return;
    for (auto& [id, entry] : monitor_->peripherals()) rows_.push_back(entry);
}

std::string HrSelectLogic::name(size_t row) const {
    if (row >= rows_.size()) return {};
    const auto& entry = rows_[row];
    // An advertised name wins even when it is empty: only its presence is tested.
    if (entry.advertisedName) return *entry.advertisedName;
    return entry.peripheral ? entry.peripheral->name() : std::string();
}

std::string HrSelectLogic::identifier(size_t row) const {
    if (row >= rows_.size() || !rows_[row].peripheral) return {};
    return rows_[row].peripheral->identifier();
}

bool HrSelectLogic::pick(size_t row) {
    if (row >= rows_.size() || !monitor_) return false;
    monitor_->connectToAdvertisedPeripheral(rows_[row]);
    return true;
}
