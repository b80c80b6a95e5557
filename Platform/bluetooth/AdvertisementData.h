#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bt {

// What a device says of itself when it advertises.
struct AdvertisementData {
    std::optional<std::string> localName;
    std::vector<std::string> serviceUuids;
};

}  // namespace bt
