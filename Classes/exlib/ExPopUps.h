#pragma once

#include <memory>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/context/KVScreenContext.h"

namespace ui {
class ViewController;
}

// The exercise library's pages that pop up over another subsystem's screen, on the current
// exercise, their close told to the asking screen.
class ExPopUps {
  public:
    // The details page (animated); an edit chosen there closes it with 3.
    static void presentDetails(const KVScreenContext& context, ui::ViewController& from,
                               KVDialogClosed closed);
    // The editor (at once).
    static void presentEditor(const KVScreenContext& context, ui::ViewController& from,
                              KVDialogClosed closed);
};
