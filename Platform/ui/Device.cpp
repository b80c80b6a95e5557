/*
 * Holds the process-wide device profile and orientation, and derives the screen bounds and
 * keyboard height from both.
 */
#include "Platform/ui/Device.h"

namespace ui {
namespace {

DeviceProfile& current() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static DeviceProfile p = DeviceProfile::phone320x480();
    return p;
}

InterfaceOrientation currentOrientation = InterfaceOrientation::Portrait;

}  // namespace

const DeviceProfile& Device::profile() {
    return current();
}

void Device::setProfile(const DeviceProfile& profile) {
    current() = profile;
    // A new profile starts upright, so set the orientation after the profile.
    currentOrientation = InterfaceOrientation::Portrait;
}

InterfaceOrientation Device::orientation() {
    return currentOrientation;
}

void Device::setOrientation(InterfaceOrientation orientation) {
    currentOrientation = orientation;
}

gfx::Rect Device::screenBounds() {
    // Landscape swaps the sides: 320x480 becomes 480x320.
    gfx::Size s = current().portraitSize;
    if (isLandscape(currentOrientation)) return {0, 0, s.height, s.width};
    return {0, 0, s.width, s.height};
}

double Device::keyboardHeight() {
    // Landscape keyboards are lower; the platform's are about three quarters as high.
    double h = current().keyboardHeight;
    return isLandscape(currentOrientation) ? h * 0.75 : h;
}

}  // namespace ui
