#pragma once

namespace ui {

// Events a control reports to its targets (bits combine).
enum ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
};

// A control's looks are set per state; the values are those the screens store.
enum ControlState : unsigned {
    StateNormal = 0,
    StateHighlighted = 1,
    StateDisabled = 2,
    StateSelected = 4,
};

// Every state, for looks set alike in all of them.
inline constexpr unsigned kAllControlStates[] = {StateNormal, StateHighlighted, StateDisabled,
                                                 StateSelected};

}  // namespace ui
