#pragma once

#include "Platform/graphics/Rect.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/InterfaceOrientation.h"

namespace ui {

// The device the process runs as (a 320x480 phone until a profile is chosen) and how it is
// held. Main thread only.
class Device {
  public:
    static const DeviceProfile& profile();
    static void setProfile(const DeviceProfile& profile);
    static InterfaceOrientation orientation();
    static void setOrientation(InterfaceOrientation orientation);

    // The main screen's bounds in the current orientation.
    static gfx::Rect screenBounds();
    static double screenScale() { return profile().scale; }
    static bool isTablet() { return profile().isTablet; }
    static double keyboardHeight();
};

}  // namespace ui
