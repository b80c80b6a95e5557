/*
 * Works out how far the message screen's parts move or grow, and which slot each button takes,
 * from flags and heights alone; it keeps no state and touches no view.
 */
#include "Classes/ui/MessageLayout.h"

#include <cmath>

std::int32_t MessageLayout::gainedSpace(bool hasSwitchRow, bool switchHidden, bool errorHidden,
                                        bool hasButtons, bool allButtonsHidden, bool notched) {
    std::int32_t gained = 0;
    if (hasSwitchRow && switchHidden && errorHidden) gained = kSwitchRowHeight;
    if (hasButtons && allButtonsHidden) gained += kButtonRowHeight;
    if (notched) gained -= kHomeIndicator;
    return gained;
}

std::int32_t MessageLayout::topShift(bool titleHidden, double titleBarHeight) {
    return titleHidden ? -static_cast<std::int32_t>(std::trunc(titleBarHeight)) : 0;
}

std::int32_t MessageLayout::moveBelow(std::int32_t gained, bool switchHidden, bool notched) {
    // With the switch hidden the buttons keep their place and the web view alone takes the freed
    // row.
    if (switchHidden) return notched ? -kHomeIndicator : 0;
    return gained;
}

std::array<int, 3> MessageLayout::packButtons(const std::array<bool, 3>& shown) {
    std::array<int, 3> slots{-1, -1, -1};
    int next = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]) slots[i] = next++;
    return slots;
}
