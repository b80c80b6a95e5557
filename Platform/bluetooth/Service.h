#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/bluetooth/Characteristic.h"

namespace bt {

// One service of a peripheral, with the characteristics discovered so far. Touched on the
// manager's queue only.
class Service {
  public:
    explicit Service(std::string uuid) : uuid_(std::move(uuid)) {}

    const std::string& uuid() const { return uuid_; }
    const std::vector<std::shared_ptr<Characteristic>>& characteristics() const {
        return characteristics_;
    }
    void setCharacteristics(std::vector<std::shared_ptr<Characteristic>> c) {
        characteristics_ = std::move(c);
    }

  private:
    std::string uuid_;
    std::vector<std::shared_ptr<Characteristic>> characteristics_;
};

}  // namespace bt
