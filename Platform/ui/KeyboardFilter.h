#pragma once

#include <string>

#include "Platform/ui/Keyboard.h"

namespace ui {

// Whether every character of `typed` has a key on the keyboard: the number pad types digits,
// the decimal pad digits and a decimal mark, the locale's separator or either of "." and ","
// (a person typing on a computer's keyboard means a decimal by both), the phone pad digits and
// "+*#,;", the e-mail and URL keyboards no spaces or control characters. The other keyboards
// type anything. Text that is not UTF-8 is refused whatever the keyboard.
bool keyboardCanType(KeyboardType keyboard, const std::string& typed, const std::string& localeId);

}  // namespace ui
