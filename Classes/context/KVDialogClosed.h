#pragma once

#include <cstdint>
#include <functional>

// What the screen that asked another subsystem for a dialog does once it has closed, given the
// dialog's result (0 Yes/OK, 1 No/Cancel, 2 Close, or the dialog's own).
using KVDialogClosed = std::function<void(std::int32_t result)>;
