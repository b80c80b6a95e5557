/*
 * Makes each named device profile the current device in turn and reads back its screen size and
 * tablet flag.
 */
#include <set>
#include <string>

#include "Platform/ui/Device.h"
#include "Platform/ui/DeviceProfile.h"
#include "UiTest.h"

using namespace ui;

TEST_F(UiTest, NamedDevicesGiveTheirScreens) {
    struct Case {
        const char* name;
        gfx::Size screen;
        bool tablet;
    } cases[] = {
        {"phone-320x480", {320, 480}, false},    {"phone-320x568", {320, 568}, false},
        {"phone-375x667", {375, 667}, false},    {"phone-414x736", {414, 736}, false},
        {"notched-375x812", {375, 812}, false},  {"tablet", {768, 1024}, true},
        {"tablet-landscape", {1024, 768}, true},
    };
    for (const auto& c : cases) {
        const auto* named = DeviceProfile::find(c.name);
        ASSERT_TRUE(named) << c.name;
        Device::setProfile(named->make());
        // The bounds read below depend on how the device is held, so the profile's own orientation
        // is set with it.
        Device::setOrientation(named->orientation);
        EXPECT_EQ(Device::screenBounds().size(), c.screen) << c.name;
        EXPECT_EQ(Device::isTablet(), c.tablet) << c.name;
    }
    // A profile added without a case here fails this count.
    EXPECT_EQ(DeviceProfile::named().size(), std::size(cases));
    // Only whole names match, not a shared prefix.
    EXPECT_FALSE(DeviceProfile::find("phone"));
}
