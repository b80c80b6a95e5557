#pragma once

#include "Classes/exlog/ExLogScrolling.h"
#include "Classes/ui/KVPickerSession.h"

// The log screen's picker bar: the buttons ExLogScrolling chooses for the edited field, placed
// on the screen's 320-point design, with the stopwatch and count-down pictures.
class ExLogPickerBar {
  public:
    ExLogPickerBar() = delete;

    static KVPickerSessionBar make(const ExLogScrolling::Bar& bar);
    // The bar of a field of the log's header (a time, calories, heart rate, distance or another
    // typed field).
    static ExLogScrolling::Field headerField(const std::string& name);
};
