#pragma once

#include <string>

#include "Platform/ui/Keyboard.h"

namespace ui {

// Whether every character of `typed` has a key on the keyboard: the phone pad types digits and
// "+*#,;", the e-mail and URL keyboards no spaces or control characters. The other keyboards
// type anything; the number and decimal pads' fields read what is typed as a number
// (`fnd::TypedNumber`) before this is asked. Text that is not UTF-8 is refused whatever the
// keyboard.
bool keyboardCanType(KeyboardType keyboard, const std::string& typed);

}  // namespace ui
