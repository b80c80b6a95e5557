#pragma once

#include <array>
#include <cstdint>

// How the message screen fits its design to what it shows: the switch row (50 points) and the
// button row (55 points) below the web view give their room to it when nothing in them shows,
// a hidden title bar gives its height, and the visible buttons close up from the left.
class MessageLayout {
  public:
    MessageLayout() = delete;

    static constexpr int kSwitchRowHeight = 50;
    static constexpr int kButtonRowHeight = 55;
    // Room kept for the home indicator of a notched phone.
    static constexpr int kHomeIndicator = 20;

    // The points the web view gains at the bottom (negative: it gives some up).
    static std::int32_t gainedSpace(bool hasSwitchRow, bool switchHidden, bool errorHidden,
                                    bool hasButtons, bool allButtonsHidden, bool notched);
    // How far the web view's top moves: up by the title bar's height when that is hidden.
    static std::int32_t topShift(bool titleHidden, double titleBarHeight);
    // How far the controls below the web view move down.
    static std::int32_t moveBelow(std::int32_t gained, bool switchHidden, bool notched);

    // The buttons in the order Yes, Close, No, each shown or not; answers the slot each takes
    // (0 Yes's frame, 1 Close's, 2 No's), -1 for a hidden one.
    static std::array<int, 3> packButtons(const std::array<bool, 3>& shown);
};
