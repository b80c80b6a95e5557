#pragma once

#include <string>
#include <vector>

#include "Classes/sensors/AdvertisedPeripheral.h"

class KVHRMonitor;

// The rules of the monitor picker: a snapshot of the monitors the last scan found, taken when
// the list loads, so that a monitor found later does not move the rows under the user's finger;
// each row's name (the advertised one, else the peripheral's) and identifier; a pick connects.
class HrSelectLogic {
  public:
    // `monitor` may be null: the list is then empty.
    explicit HrSelectLogic(KVHRMonitor* monitor) : monitor_(monitor) {}

    void reload();
    size_t count() const { return rows_.size(); }
    std::string name(size_t row) const;
    std::string identifier(size_t row) const;
    // Asks the monitor to connect the row's monitor; false when the row is not in the list.
    bool pick(size_t row);

  private:
    KVHRMonitor* monitor_;
    std::vector<AdvertisedPeripheral> rows_;
};
