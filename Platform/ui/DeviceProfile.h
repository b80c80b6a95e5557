#pragma once

#include <string>

#include "Platform/graphics/Size.h"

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
    std::string systemVersion = "12.0";
    double keyboardHeight = 216;  // portrait

    double statusBarHeight() const { return isNotched ? 44 : 20; }

    static DeviceProfile phone320x480();
    static DeviceProfile phone320x568();
    static DeviceProfile phone375x667();
    static DeviceProfile phone414x736();
    static DeviceProfile notchedPhone375x812();
    static DeviceProfile tablet768x1024();
};

}  // namespace ui
