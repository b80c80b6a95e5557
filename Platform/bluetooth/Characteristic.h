#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bt {

// One value of a peripheral's service, as its central manager last received it. Touched on the
// manager's queue only.
class Characteristic {
  public:
    Characteristic(std::string uuid, std::string serviceUuid)
        : uuid_(std::move(uuid)), serviceUuid_(std::move(serviceUuid)) {}

    const std::string& uuid() const { return uuid_; }
    const std::string& serviceUuid() const { return serviceUuid_; }
    // The last value received; none before the first.
    const std::optional<std::vector<std::uint8_t>>& value() const { return value_; }
    bool isNotifying() const { return notifying_; }

    void setValue(std::vector<std::uint8_t> value) { value_ = std::move(value); }
    void setNotifying(bool on) { notifying_ = on; }

  private:
    std::string uuid_;
    std::string serviceUuid_;
    std::optional<std::vector<std::uint8_t>> value_;
    bool notifying_ = false;
};

}  // namespace bt
