#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/LinkTarget.h"

namespace bt {

class Characteristic;
class Peripheral;
class Service;

// What a peripheral tells its delegate, always on its central manager's queue. Every operation
// is optional. An error is a text; none means success.
class PeripheralDelegate : public fnd::LinkTarget {
  public:
    virtual ~PeripheralDelegate() = default;

    virtual void didDiscoverServices(Peripheral&, const std::optional<std::string>& error) {}
    virtual void didDiscoverCharacteristics(Peripheral&, Service&,
                                            const std::optional<std::string>& error) {}
    virtual void didUpdateValue(Peripheral&, Characteristic&,
                                const std::optional<std::string>& error) {}
};

}  // namespace bt
