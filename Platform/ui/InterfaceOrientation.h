/*
 * Numbers the four orientations and gives each its own bit, so that a set of them fits in one
 * unsigned value.
 */
#pragma once

namespace ui {

enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

// Sets of orientations, with the platform's bit values.
enum OrientationMask : unsigned {
    MaskPortrait = 1u << 1,
    MaskPortraitUpsideDown = 1u << 2,
    MaskLandscapeRight = 1u << 3,
    MaskLandscapeLeft = 1u << 4,
    MaskLandscape = MaskLandscapeLeft | MaskLandscapeRight,
    MaskAll = MaskPortrait | MaskPortraitUpsideDown | MaskLandscape,
    MaskAllButUpsideDown = MaskPortrait | MaskLandscape,
};

// The enum value is the bit's position: LandscapeRight is 3, giving 8, which equals
// MaskLandscapeRight. Both enums must keep matching.
inline unsigned maskOf(InterfaceOrientation o) {
    return 1u << static_cast<int>(o);
}

inline bool isLandscape(InterfaceOrientation o) {
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

}  // namespace ui
