#pragma once

namespace bt {

// What a central manager knows of the radio; the values are those the manager reports.
enum class ManagerState : int {
    Unknown = 0,
    Resetting = 1,
    Unsupported = 2,
    Unauthorized = 3,
    PoweredOff = 4,
    PoweredOn = 5,
};

}  // namespace bt
