#pragma once

namespace ui {

// Notifications of the on-screen keyboard, posted on the default centre with the user-info key
// KeyboardHeightKey (points, as decimal text).
inline constexpr const char* KeyboardWillShowNotification = "KeyboardWillShow";
inline constexpr const char* KeyboardDidShowNotification = "KeyboardDidShow";
inline constexpr const char* KeyboardWillHideNotification = "KeyboardWillHide";
inline constexpr const char* KeyboardDidHideNotification = "KeyboardDidHide";
inline constexpr const char* KeyboardHeightKey = "height";

enum class KeyboardType {
    Default = 0,
    AsciiCapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};

}  // namespace ui
