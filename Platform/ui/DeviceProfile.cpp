#include "Platform/ui/DeviceProfile.h"

namespace ui {

DeviceProfile DeviceProfile::phone320x480() {
    DeviceProfile p;
    p.name = "phone 320x480";
    p.portraitSize = {320, 480};
    return p;
}

DeviceProfile DeviceProfile::phone320x568() {
    DeviceProfile p;
    p.name = "phone 320x568";
    p.portraitSize = {320, 568};
    return p;
}

DeviceProfile DeviceProfile::phone375x667() {
    DeviceProfile p;
    p.name = "phone 375x667";
    p.portraitSize = {375, 667};
    return p;
}

DeviceProfile DeviceProfile::phone414x736() {
    DeviceProfile p;
    p.name = "phone 414x736";
    p.portraitSize = {414, 736};
    p.scale = 3;
    p.keyboardHeight = 226;
    return p;
}

DeviceProfile DeviceProfile::notchedPhone375x812() {
    DeviceProfile p;
    p.name = "notched phone 375x812";
    p.portraitSize = {375, 812};
    p.scale = 3;
    p.isNotched = true;
    p.keyboardHeight = 291;
    return p;
}

DeviceProfile DeviceProfile::tablet768x1024() {
    DeviceProfile p;
    p.name = "tablet 768x1024";
    p.portraitSize = {768, 1024};
    p.isTablet = true;
    p.hasGps = false;
    p.canVibrate = false;
    p.keyboardHeight = 264;
    return p;
}

}  // namespace ui
