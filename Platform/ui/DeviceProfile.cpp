/*
 * Builds the known device profiles and offers them by name, each paired with a starting
 * orientation. Each factory begins with the defaults in the struct and sets only what differs, so
 * changing a default changes the profiles that don't set that field.
 */
#include "Platform/ui/DeviceProfile.h"

namespace ui {

// Keeps the default scale of 2 and keyboard height of 216.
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
    // The only profile here that turns off GPS, vibration and health data; its scale stays at 2.
    DeviceProfile p;
    p.name = "tablet 768x1024";
    p.portraitSize = {768, 1024};
    p.isTablet = true;
    p.hasGps = false;
    p.canVibrate = false;
    p.hasHealthData = false;
    p.keyboardHeight = 264;
    return p;
}

namespace {
// Holds factory functions rather than profiles, so a profile is built only when make is called.
// The two tablet entries share one factory and differ in orientation, which is not part of the
// profile and has to be applied separately.
constexpr DeviceProfile::Named kNamed[] = {
    {"phone-320x480", "320-point phone, 480 points high", DeviceProfile::phone320x480,
     InterfaceOrientation::Portrait},
    {"phone-320x568", "320-point phone, 568 points high", DeviceProfile::phone320x568,
     InterfaceOrientation::Portrait},
    {"phone-375x667", "375-point phone (the default)", DeviceProfile::phone375x667,
     InterfaceOrientation::Portrait},
    {"phone-414x736", "414-point phone", DeviceProfile::phone414x736,
     InterfaceOrientation::Portrait},
    {"notched-375x812", "375-point phone with a notch", DeviceProfile::notchedPhone375x812,
     InterfaceOrientation::Portrait},
    {"tablet", "768 x 1024 tablet, portrait", DeviceProfile::tablet768x1024,
     InterfaceOrientation::Portrait},
    {"tablet-landscape", "768 x 1024 tablet, landscape", DeviceProfile::tablet768x1024,
     InterfaceOrientation::LandscapeRight},
};
}  // namespace

std::span<const DeviceProfile::Named> DeviceProfile::named() {
    // The span refers to the static table, so it stays valid for the whole run.
    return kNamed;
}

const DeviceProfile::Named* DeviceProfile::find(std::string_view name) {
    for (const auto& n : kNamed) {
        // Compares the text, not the pointers; the match must be exact, including case. The
        // returned pointer leads into the static table and must not be freed.
        if (name == n.name) return &n;
    }
    return nullptr;
}

}  // namespace ui
