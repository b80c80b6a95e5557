#pragma once

#include "Platform/ui/Device.h"

namespace kvtest {

// Puts the 375-point phone in place for the lifetime of the object and the device before it
// back afterwards. Declared before a TestScreenContext, it is the device the context's window
// is made for.
struct On375Phone {
    On375Phone() : before(ui::Device::profile()) {
        ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    }
    ~On375Phone() { ui::Device::setProfile(before); }
    On375Phone(const On375Phone&) = delete;
    On375Phone& operator=(const On375Phone&) = delete;

    ui::DeviceProfile before;
};

}  // namespace kvtest
