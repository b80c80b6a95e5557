#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Platform/graphics/Size.h"
#include "Platform/ui/InterfaceOrientation.h"

namespace ui {

// The facts of one kind of device that the system asks about.
struct DeviceProfile {
    std::string name;
    gfx::Size portraitSize;  // points
    double scale = 2;
    bool isTablet = false;
    bool isNotched = false;
    bool hasCamera = true;
    bool hasGps = true;
    bool canVibrate = true;
    // Whether the device keeps a health store (phones do, the tablet does not).
    bool hasHealthData = true;
    std::string systemVersion = "12.0";
    // How the user answers when the application asks to notify.
    bool notificationsAllowed = true;
    double keyboardHeight = 216;  // portrait

    double statusBarHeight() const { return isNotched ? 44 : 20; }

    static DeviceProfile phone320x480();
    static DeviceProfile phone320x568();
    static DeviceProfile phone375x667();
    static DeviceProfile phone414x736();
    static DeviceProfile notchedPhone375x812();
    static DeviceProfile tablet768x1024();

    // A device the program can be started as, by name ("--device NAME"), and how it is held.
    struct Named {
        const char* name;
        const char* description;
        DeviceProfile (*make)();
        InterfaceOrientation orientation;
    };
    static std::span<const Named> named();
    // nullptr for an unknown name.
    static const Named* find(std::string_view name);
};

}  // namespace ui
